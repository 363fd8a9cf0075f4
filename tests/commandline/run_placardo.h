#pragma once
// Running placardo's command line in a test: in this process with captured
// streams, or the built program as a script or cron job would start it.

#include <filesystem>
#include <string>
#include <vector>

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

// RunPlacardoCommandLine with stdout and stderr captured; the current
// directory is put back afterwards (--dir moves it).
CommandRun RunInProcess(const std::vector<std::string>& args);

// The built program (BBS_BINARY_DIR) in `folder`, with no terminal: TERM
// unset, standard input /dev/null, output to files. `environment` is put in
// front of the command ("LC_ALL=C"). Fails the test when the program is not
// built.
CommandRun RunBuilt(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& folder, const std::string& environment = "");

// A shell script (sh -c) run in `folder` as a user's script or crontab line
// runs the installed programs: the built placardo and borduro first on
// PATH, no terminal (TERM unset, standard input /dev/null unless the
// script says otherwise); standard output and error kept apart.
CommandRun RunScript(const std::string& script, const std::filesystem::path& folder);

// What a generation in `folder` leaves when it is killed half-way through
// adding a display to `file`: the folder's journal holds the file's length
// as it is, then `half` is appended to the file.
void LeaveKilledAppend(const std::filesystem::path& folder, const std::filesystem::path& file,
                       const std::string& half);

// The source folder (BBS_SOURCE_DIR, else the current one): the README, the
// packaging files.
std::filesystem::path SourceDir();

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
