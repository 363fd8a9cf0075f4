#pragma once
// The five settings files of placardo and their readers and writers.
//
// Fixed names in the settings folder (the one loadSettings is given),
// matched without regard to case:
// PLACARDO.CFG (bbsName, sysopName, ansiFile, monoFile, textFile as plain
// lines), PLSTYLE.CFG (20 quoted fields), PLEDITOR.CFG (one plain line),
// PLACARDO.CFN (banner and footer as plain lines), PLCOLOR.SET (five colour
// sequences as plain lines, then five number lines "foreground background").
// Every writer replaces its file completely and atomically. Failures are
// raised as Failure (62 for a file cut short).

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/files/file_writer.h"
#include "settings/settings.h"

class FolderScans;

// Thrown by a re-read when its file was missing: the defaults were put into
// Settings and written to a new file, and the program goes on at its restart
// point.
struct SettingsRecreated : std::runtime_error {
  SettingsRecreated() : std::runtime_error("settings file re-created with defaults") {}
};

// A Settings record holding every default value (sample BBS and operator
// names, the three \WC30\BULL paths, "<NULL>" slots, the default colours).
Settings DefaultSettings();

// What the start-up reading does with a settings file that is missing.
enum class MissingSettings {
  Created,  // its defaults go into memory and into a new file
  Assumed,  // its defaults go into memory only: nothing is written
};

// The five files by their fixed names, in the order the start reads them.
inline constexpr std::array<std::string_view, 5> kSettingsFileNames = {
    "PLACARDO.CFG", "PLSTYLE.CFG", "PLEDITOR.CFG", "PLACARDO.CFN", "PLCOLOR.SET"};

// Start-up reading of the five files in order, after the recovery of what
// an interrupted writer left in that folder (its journal, platform/
// files/commit_journal.h): a set of display files half written, a settings
// file half written in place. A missing file gets its defaults and reading
// goes on with the next file; any other failure (a file cut short, no
// access) propagates as Failure with the fields read so far kept.
// PLSTYLE.CFG: only its first field is read and every slot is set to
// "<NULL>"; PLEDITOR.CFG: one whole plain line; PLCOLOR.SET: five fields,
// then ten number reads. A recovery that fails is raised after the files
// are read. `folder`: the absolute path of the folder the files lie in,
// where the readers and writers below find them from then on (empty: the
// current folder, asked now). A failure names its file relative to it.
// `rewrittenWhole`: fixed names of files the caller writes anew with every
// value they hold, so that a failure to read one (a file cut short, say)
// is passed over, its fields left as far as they were read.
void loadSettings(MissingSettings missing = MissingSettings::Created, const std::string& folder = "",
                  const std::vector<std::string_view>& rewrittenWhole = {});
// What the recovery of the last loadSettings() did, once; nothing when
// nothing was left to finish or undo.
std::optional<CommitRecovery> TakeStartRecovery();

// Settings files that change together: while one of these is open, each
// writer below puts its file into the set instead of replacing it at once,
// and commit() puts them all in place together, or none (the journal keeps
// them one set through a kill or a power loss). Closed without commit,
// nothing is written.
class SettingsFileSet {
 public:
  SettingsFileSet();
  ~SettingsFileSet();
  SettingsFileSet(const SettingsFileSet&) = delete;
  SettingsFileSet& operator=(const SettingsFileSet&) = delete;
  void add(const std::string& path, const std::string& bytes);
  void commit();

 private:
  FileSet set_;
};

// Each writes one file from TheSettings(), replacing it completely.
void writeBbsFile();        // PLACARDO.CFG
void writeStyleListFile();  // PLSTYLE.CFG (an empty slot is written as "<NULL>")
void writeEditorFile();     // PLEDITOR.CFG
void writeBannerFile();     // PLACARDO.CFN
// PLACARDO.CFN with this banner and footer, whatever TheSettings() holds.
void writeBannerFile(const std::string& banner, const std::string& footer);
void writeColourFile();     // PLCOLOR.SET

// The first-run contents of one file (by its fixed name,
// kSettingsFileNames) into TheSettings(), as for a file found missing at
// the start; nothing is written (its writer above writes them).
void takeFirstRunSettings(std::string_view fixedName);

// Re-reads used by the screens and the generator. A missing file: defaults
// written, then SettingsRecreated. A file cut short: Failure(62).
void rereadBbsFile();                // PLACARDO.CFG, five plain lines
void rereadEditorFile();             // PLEDITOR.CFG with the field reader
void rereadStyleListForForm();       // PLSTYLE.CFG, 20 fields, empty -> "<NULL>"
void rereadStyleListForGenerator();  // PLSTYLE.CFG, 20 fields exactly as read
void rereadBannerFile();             // PLACARDO.CFN, two plain lines

// The 20 slots of PLSTYLE.CFG as the external-style list form reads them
// (an empty one as "<NULL>"), without changing Settings; the defaults when
// the file is missing, which is not created. A file cut short: Failure(62).
std::array<std::string, 20> StyleListAsTheFormReadsIt();
// The same from the settings files in `folder` (an absolute path), before
// loadSettings() has named it: not from the folder of an earlier run.
std::array<std::string, 20> StyleListAsTheFormReadsIt(const std::string& folder);

// The host paths of the five settings files in `folder` (an absolute path;
// names matched there as the readers match them in the settings folder),
// so that no display file can be written over one of them. The looks are
// taken from and left in `scans`.
std::vector<std::string> SettingsFilePaths(const std::string& folder, FolderScans& scans);
// The same for PLCOLOR.SET alone.
std::string ColourFilePath(const std::string& folder, FolderScans& scans);
// The host path of the style file a name of the list in PLSTYLE.CFG stands
// for: NAME.STY in `folder` (an absolute path), matched without regard to
// case. The looks are taken from and left in `scans`, as are those of the
// two below.
std::string StyleFileOfListName(const std::string& name, const std::string& folder, FolderScans& scans);
// The same as SettingsFilePaths for the style files that the list in
// folder's PLSTYLE.CFG names and that exist: a display written over one of
// them would end that style. Reads the list as far as it can be read; a
// missing or unreadable list names none (and is not re-created). Settings
// are not changed.
std::vector<std::string> StyleListFilePaths(const std::string& folder, FolderScans& scans);
// The same for the names of a list read already (StyleListReadAtStart).
std::vector<std::string> StyleListFilePaths(const std::vector<std::string>& names, const std::string& folder,
                                            FolderScans& scans);

// The names of the style list as the last loadSettings() found PLSTYLE.CFG,
// read as far as the list could be read, empty and "<NULL>" slots left out:
// for a run that needs them right after its start without reading the file
// again (the command line's generation). Settings::styleFiles holds
// "<NULL>" until a screen loads the list.
const std::vector<std::string>& StyleListReadAtStart();

// Puts every field of TheSettings() back to its initial state (empty texts,
// zero numbers), and forgets what the last loadSettings() found (the style
// list read at the start, the recovery's report), as at program start. For
// tests.
void resetSettingsForTests();
