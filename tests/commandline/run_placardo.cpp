#include "run_placardo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/files/commit_journal.h"
#include "shell/placardo_command_line.h"
#include "support/tmux_session.h"

namespace {

std::string contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

}  // namespace

CommandRun RunInProcess(const std::vector<std::string>& args) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandRun run;
  run.status = RunPlacardoCommandLine(args, {out, err});
  run.out = contents(out);
  run.err = contents(err);
  std::fclose(out);
  std::fclose(err);
  std::filesystem::current_path(here);
  return run;
}

namespace {

// A shell command line with its standard error kept in a file of its own.
CommandRun RunWithErrorKept(const std::string& command) {
  static int runs = 0;
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() /
      ("bbs-stderr-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
  const e2e::CommandResult result =
      e2e::RunCommand("{ " + command + "; } 2>" + e2e::ShellQuoted(errFile.string()));
  CommandRun run;
  run.status = WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1;
  run.out = result.output;
  run.err = e2e::ReadBytes(errFile);
  std::filesystem::remove(errFile);
  return run;
}

}  // namespace

CommandRun RunBuilt(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& folder, const std::string& environment) {
  const std::filesystem::path binary = e2e::BuiltProgram(program);
  EXPECT_TRUE(std::filesystem::exists(binary)) << "BBS_BINARY_DIR names the build folder: " << binary;
  std::string command = "cd " + e2e::ShellQuoted(folder.string()) + " && env -u TERM " + environment + " " +
                        e2e::ShellQuoted(binary.string());
  for (const std::string& arg : args) command += " " + e2e::ShellQuoted(arg);
  return RunWithErrorKept(command + " </dev/null");
}

CommandRun RunScript(const std::string& script, const std::filesystem::path& folder) {
  const std::filesystem::path programs = e2e::BuiltProgram("placardo").parent_path();
  EXPECT_TRUE(std::filesystem::exists(programs / "placardo")) << "BBS_BINARY_DIR names the build folder";
  return RunWithErrorKept("cd " + e2e::ShellQuoted(folder.string()) +
                          " && env -u TERM PATH=" + e2e::ShellQuoted(programs.string()) +
                          ":\"$PATH\" sh -c " + e2e::ShellQuoted(script) + " </dev/null");
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void LeaveKilledAppend(const std::filesystem::path& folder, const std::filesystem::path& file,
                       const std::string& half) {
  {
    CommitJournal journal(folder.string(), {});
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::Append;
    entry.target = file.string();
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    entry.file = IdOf(info);
    entry.oldLength = entry.cutAt = static_cast<long long>(info.st_size);
    journal.record(entry);
    journal.flush();
  }
  std::ofstream(file, std::ios::binary | std::ios::app) << half;
}

std::filesystem::path SourceDir() {
  const char* source = std::getenv("BBS_SOURCE_DIR");
  return source != nullptr ? std::filesystem::path(source) : std::filesystem::path(".");
}
