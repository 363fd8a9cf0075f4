#include "settings/settings_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/failure_in_folder.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"
#include "platform/process/working_directory.h"
#include "platform/text/decimal_number.h"
#include "settings/settings_format.h"

namespace {

const std::string kBbsFileName(kSettingsFileNames[0]);
const std::string kStyleListFileName(kSettingsFileNames[1]);
const std::string kEditorFileName(kSettingsFileNames[2]);
const std::string kBannerFileName(kSettingsFileNames[3]);
const std::string kColourFileName(kSettingsFileNames[4]);
const std::string kEmptySlot(kEmptyStyleSlot);

// What the last loadSettings() was given and found, for the run after it;
// reset with the settings record.
struct SettingsStart {
  // The folder the files lie in (absolute): the one loadSettings() was
  // given. Empty before, or where the current folder could not be told.
  std::string folder;
  std::vector<std::string> styleList;      // the names of PLSTYLE.CFG (StyleListReadAtStart)
  std::optional<CommitRecovery> recovery;  // what the recovery did, until taken
};

SettingsStart& TheSettingsStart() {
  static SettingsStart start;
  return start;
}

// The folder of the settings files. Before any loadSettings() (a test that
// writes one file), the current folder, as it is now.
std::string SettingsFolder() {
  const std::string& folder = TheSettingsStart().folder;
  if (!folder.empty()) return folder;
  try {
    return CurrentDirectory();
  } catch (const Failure&) {
    return std::string();  // the names as they stand, in whatever folder is current
  }
}

// The path of a settings file: the name as written in the settings folder,
// or the entry there that matches it without regard to case.
std::string AsWritten(const std::string& fixedName) {
  const std::string folder = SettingsFolder();
  return folder.empty() ? fixedName : InFolder(folder, fixedName);
}

std::string AsFound(const std::string& fixedName) {
  const std::string folder = SettingsFolder();
  return folder.empty() ? ResolveFixedName(fixedName) : ResolveFixedName(fixedName, folder);
}

// The set the writers put their files into while one is open.
SettingsFileSet*& OpenSettingsSet() {
  static SettingsFileSet* open = nullptr;
  return open;
}

// The whole-line form used by every writer: each text followed by CR LF.
void WriteLines(const std::string& fixedName, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  if (SettingsFileSet* set = OpenSettingsSet()) return set->add(AsFound(fixedName), bytes);
  WriteWholeFile(AsFound(fixedName), bytes);
}

// Opens a settings file for reading. Returns false (after putting the file's
// defaults into memory, and into a new file unless they are only assumed)
// when the file does not exist.
bool OpenOrRecreate(const std::string& fixedName, void (*restoreDefaults)(MissingSettings),
                    std::unique_ptr<TextFileReader>& reader,
                    MissingSettings missing = MissingSettings::Created) {
  // The name as written first; only when it is missing is the folder looked
  // through for another spelling.
  const std::string asWritten = AsWritten(fixedName);
  reader = TextFileReader::OpenIfPresent(asWritten);
  if (reader) return true;
  const std::string hostPath = AsFound(fixedName);
  if (hostPath != asWritten) reader = TextFileReader::OpenIfPresent(hostPath);
  if (reader) return true;
  restoreDefaults(missing);
  return false;
}

// For a reading that changes nothing: a missing file stays missing, the
// settings stay as they are.
void LeaveMissing(MissingSettings) {}

// The defaults of each file into TheSettings(), and into a new file unless
// `missing` says they are only assumed.
void DefaultBbsFields(MissingSettings missing) {
  const Settings defaults = DefaultSettings();
  Settings& s = TheSettings();
  s.bbsName = defaults.bbsName;
  s.sysopName = defaults.sysopName;
  s.ansiFile = defaults.ansiFile;
  s.monoFile = defaults.monoFile;
  s.textFile = defaults.textFile;
  if (missing == MissingSettings::Created) writeBbsFile();
}

void DefaultStyleList(MissingSettings missing) {
  TheSettings().styleFiles = DefaultSettings().styleFiles;
  if (missing == MissingSettings::Created) writeStyleListFile();
}

void DefaultEditor(MissingSettings missing) {
  TheSettings().editorCommand = DefaultSettings().editorCommand;
  if (missing == MissingSettings::Created) writeEditorFile();
}

void DefaultBanner(MissingSettings missing) {
  const Settings defaults = DefaultSettings();
  TheSettings().banner = defaults.banner;
  TheSettings().footer = defaults.footer;
  if (missing == MissingSettings::Created) writeBannerFile();
}

void DefaultColours(MissingSettings missing) {
  Settings defaults = DefaultSettings();
  const auto from = ColoursInOrder(defaults);
  const auto to = ColoursInOrder(TheSettings());
  for (std::size_t i = 0; i < to.size(); ++i) *to[i] = *from[i];
  if (missing == MissingSettings::Created) writeColourFile();
}

// The 20 fields of PLSTYLE.CFG, or SettingsRecreated.
std::array<std::string, 20> ReadStyleList() {
  std::unique_ptr<TextFileReader> in;
  if (!OpenOrRecreate(kStyleListFileName, DefaultStyleList, in)) throw SettingsRecreated();
  std::array<std::string, 20> slots;
  for (std::string& slot : slots) slot = in->readField();
  return slots;
}

// The names of the style list from the reader on, as far as the list can
// be read (a list cut short names what it holds), empty and "<NULL>" slots
// left out.
std::vector<std::string> ListedNames(TextFileReader& in, int slots) {
  std::vector<std::string> names;
  try {
    for (int slot = 0; slot < slots && !in.atEnd(); ++slot) {
      std::string name = in.readField();
      if (!name.empty() && name != kEmptySlot) names.push_back(std::move(name));
    }
  } catch (const Failure&) {
    // What could be read counts; a list that cannot be read is reported
    // by the screens and the generator that use it.
  }
  return names;
}

// Every empty slot becomes a free one ("<NULL>"), as the form reads the list.
void FreeEmptySlots(std::array<std::string, 20>& slots) {
  for (std::string& slot : slots) {
    if (slot.empty()) slot = kEmptySlot;
  }
}

}  // namespace

Settings DefaultSettings() {
  Settings s;
  s.bbsName = "The Night Owl BBS";
  s.sysopName = "Sam Sysop";
  s.ansiFile = "\\WC30\\BULL\\BULL#.BBS";
  s.monoFile = "\\WC30\\BULL\\BULL#.MON";
  s.textFile = "\\WC30\\BULL\\BULL#.TXT";
  s.styleFiles.fill(kEmptySlot);
  s.editorCommand = "VIXOEDIT.EXE /E";
  s.banner = "Hot Off The Keyboard!";
  s.footer = "> Placardo <";
  s.nameColour = {"\x1b[1;37;44m", 15, 1};
  s.bannerColour = {"\x1b[1;33;41m", 14, 4};
  s.bulletinColour = {"\x1b[1;33;40m", 14, 0};
  s.footerColour = {"\x1b[1;33;45m", 14, 5};
  s.frameColour = {"\x1b[1;37;42m", 15, 2};
  return s;
}

void resetSettingsForTests() {
  TheSettings() = Settings();
  TheSettingsStart() = SettingsStart();
}

const std::vector<std::string>& StyleListReadAtStart() { return TheSettingsStart().styleList; }

std::optional<CommitRecovery> TakeStartRecovery() {
  return std::exchange(TheSettingsStart().recovery, std::nullopt);
}

// ---------------------------------------------------------------------------
// Writers

namespace {

// The set's journal lies in the settings folder (the current one where it
// could not be told).
std::string SettingsSetFolder() {
  std::string folder = SettingsFolder();
  return folder.empty() ? "." : folder;
}

}  // namespace

SettingsFileSet::SettingsFileSet() : set_(SettingsSetFolder()) {
  if (OpenSettingsSet() != nullptr) throw std::logic_error("two sets of settings files open at once");
  OpenSettingsSet() = this;
}

SettingsFileSet::~SettingsFileSet() { OpenSettingsSet() = nullptr; }

void SettingsFileSet::add(const std::string& path, const std::string& bytes) { set_.replace(path).write(bytes); }

void SettingsFileSet::commit() {
  OpenSettingsSet() = nullptr;
  set_.commit();
}

void writeBbsFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    const Settings& s = TheSettings();
    WriteLines(kBbsFileName, {s.bbsName, s.sysopName, s.ansiFile, s.monoFile, s.textFile});
  });
}

void writeStyleListFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    std::vector<std::string> lines;
    for (const std::string& slot : TheSettings().styleFiles) {
      lines.push_back(QuotedField(slot.empty() ? kEmptySlot : slot));
    }
    WriteLines(kStyleListFileName, lines);
  });
}

void writeEditorFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] { WriteLines(kEditorFileName, {TheSettings().editorCommand}); });
}

void writeBannerFile() {
  const Settings& s = TheSettings();
  writeBannerFile(s.banner, s.footer);
}

void writeBannerFile(const std::string& banner, const std::string& footer) {
  NamingFilesInTheFolder(SettingsFolder, [&] { WriteLines(kBannerFileName, {banner, footer}); });
}

void writeColourFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    std::vector<std::string> lines;
    const auto colours = ColoursInOrder(TheSettings());
    for (const ColourSetting* colour : colours) lines.push_back(colour->sequence);
    for (const ColourSetting* colour : colours) {
      lines.push_back(NumberLine(colour->foreground, colour->background));
    }
    WriteLines(kColourFileName, lines);
  });
}

// ---------------------------------------------------------------------------
// Start-up

namespace {

// The five files, each opened, read and closed before the next. A failure
// to read one of `rewrittenWhole` is passed over.
void readSettingsFiles(MissingSettings missing, const std::vector<std::string_view>& rewrittenWhole) {
  Settings& s = TheSettings();
  const auto each = [&](const std::string& fixedName, const auto& read) {
    try {
      read();
    } catch (const Failure&) {
      if (std::find(rewrittenWhole.begin(), rewrittenWhole.end(), fixedName) == rewrittenWhole.end()) throw;
    }
  };
  std::unique_ptr<TextFileReader> in;

  each(kBbsFileName, [&] {
    if (OpenOrRecreate(kBbsFileName, DefaultBbsFields, in, missing)) {
      s.bbsName = in->readPlainLine();
      s.sysopName = in->readPlainLine();
      s.ansiFile = in->readPlainLine();
      s.monoFile = in->readPlainLine();
      s.textFile = in->readPlainLine();
    }
  });
  in.reset();

  std::vector<std::string>& styleList = TheSettingsStart().styleList;
  styleList.clear();
  each(kStyleListFileName, [&] {
    if (OpenOrRecreate(kStyleListFileName, DefaultStyleList, in, missing)) {
      // Only proves the file can be read; the screens load the slots. The
      // rest of the list is in the reader's buffer already: its names are
      // kept aside for the display paths' guard (StyleListReadAtStart).
      const std::string first = in->readField();
      if (!first.empty() && first != kEmptySlot) styleList.push_back(first);
      for (std::string& name : ListedNames(*in, 19)) styleList.push_back(std::move(name));
      FreeEmptySlots(s.styleFiles);
    }
  });
  in.reset();

  each(kEditorFileName, [&] {
    if (OpenOrRecreate(kEditorFileName, DefaultEditor, in, missing)) s.editorCommand = in->readPlainLine();
  });
  in.reset();

  each(kBannerFileName, [&] {
    if (OpenOrRecreate(kBannerFileName, DefaultBanner, in, missing)) {
      s.banner = in->readPlainLine();
      s.footer = in->readPlainLine();
    }
  });
  in.reset();

  each(kColourFileName, [&] {
    if (OpenOrRecreate(kColourFileName, DefaultColours, in, missing)) {
      const auto colours = ColoursInOrder(s);
      for (ColourSetting* colour : colours) colour->sequence = in->readField();
      for (ColourSetting* colour : colours) {
        colour->foreground = RoundHalfEven(in->readNumber());
        colour->background = RoundHalfEven(in->readNumber());
      }
    }
  });
}

}  // namespace

void loadSettings(MissingSettings missing, const std::string& folder,
                  const std::vector<std::string_view>& rewrittenWhole) {
  // What an interrupted writer left in this folder (display files, a
  // settings file written in place) is finished or undone before anything
  // is read. Should that fail, the settings are read all the same and the
  // failure is reported after them.
  std::optional<Failure> recoveryFailure;
  TheSettingsStart().folder = folder;
  try {
    if (folder.empty()) TheSettingsStart().folder = CurrentDirectory();
    TheSettingsStart().recovery = RecoverCommit(TheSettingsStart().folder);
  } catch (const Failure& failure) {
    recoveryFailure = failure;
  }
  NamingFilesInTheFolder(SettingsFolder, [&] { readSettingsFiles(missing, rewrittenWhole); });
  if (recoveryFailure) throw *recoveryFailure;
}

void takeFirstRunSettings(std::string_view fixedName) {
  using RestoreDefaults = void (*)(MissingSettings);
  const std::array<RestoreDefaults, 5> inOrder = {DefaultBbsFields, DefaultStyleList, DefaultEditor,
                                                  DefaultBanner, DefaultColours};
  for (std::size_t file = 0; file < kSettingsFileNames.size(); ++file) {
    if (kSettingsFileNames[file] == fixedName) inOrder[file](MissingSettings::Assumed);
  }
}

// ---------------------------------------------------------------------------
// Re-reads: every value is read before any is replaced, so a file cut short
// leaves the record as it was.

void rereadBbsFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    std::unique_ptr<TextFileReader> in;
    if (!OpenOrRecreate(kBbsFileName, DefaultBbsFields, in)) throw SettingsRecreated();
    std::array<std::string, 5> lines;
    for (std::string& line : lines) line = in->readPlainLine();
    Settings& s = TheSettings();
    s.bbsName = lines[0];
    s.sysopName = lines[1];
    s.ansiFile = lines[2];
    s.monoFile = lines[3];
    s.textFile = lines[4];
  });
}

void rereadEditorFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    std::unique_ptr<TextFileReader> in;
    if (!OpenOrRecreate(kEditorFileName, DefaultEditor, in)) throw SettingsRecreated();
    TheSettings().editorCommand = in->readField();
  });
}

void rereadStyleListForForm() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    std::array<std::string, 20> slots = ReadStyleList();
    FreeEmptySlots(slots);
    TheSettings().styleFiles = slots;
  });
}

std::array<std::string, 20> StyleListAsTheFormReadsIt() {
  return NamingFilesInTheFolder(SettingsFolder, [&] {
    std::unique_ptr<TextFileReader> in;
    if (!OpenOrRecreate(kStyleListFileName, LeaveMissing, in)) return DefaultSettings().styleFiles;
    std::array<std::string, 20> slots;
    for (std::string& slot : slots) slot = in->readField();
    FreeEmptySlots(slots);
    return slots;
  });
}

std::array<std::string, 20> StyleListAsTheFormReadsIt(const std::string& folder) {
  // The settings folder stands for `folder` while the list is read, and
  // what it was before comes back on every way out.
  struct FolderInForce {
    std::string kept;
    explicit FolderInForce(const std::string& folder) : kept(std::exchange(TheSettingsStart().folder, folder)) {}
    ~FolderInForce() { TheSettingsStart().folder = std::move(kept); }
  } inForce(folder);
  return StyleListAsTheFormReadsIt();
}

void rereadStyleListForGenerator() {
  NamingFilesInTheFolder(SettingsFolder, [&] { TheSettings().styleFiles = ReadStyleList(); });
}

void rereadBannerFile() {
  NamingFilesInTheFolder(SettingsFolder, [&] {
    std::unique_ptr<TextFileReader> in;
    if (!OpenOrRecreate(kBannerFileName, DefaultBanner, in)) throw SettingsRecreated();
    std::string banner = in->readPlainLine();
    std::string footer = in->readPlainLine();
    TheSettings().banner = banner;
    TheSettings().footer = footer;
  });
}

std::string StyleFileOfListName(const std::string& name, const std::string& folder, FolderScans& scans) {
  return ResolveFixedName(name + ".STY", folder, scans);
}

std::vector<std::string> StyleListFilePaths(const std::string& folder, FolderScans& scans) {
  std::vector<std::string> names;
  try {
    TextFileReader in(ResolveFixedName(kStyleListFileName, folder, scans));
    names = ListedNames(in, 20);
  } catch (const Failure&) {
    // A list that cannot be opened names none.
  }
  return StyleListFilePaths(names, folder, scans);
}

std::vector<std::string> StyleListFilePaths(const std::vector<std::string>& names, const std::string& folder,
                                            FolderScans& scans) {
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    const std::string path = StyleFileOfListName(name, folder, scans);
    struct stat info {};
    if (scans.reached(path, info)) paths.push_back(path);
  }
  return paths;
}

std::string ColourFilePath(const std::string& folder, FolderScans& scans) {
  return ResolveFixedName(kColourFileName, folder, scans);
}

std::vector<std::string> SettingsFilePaths(const std::string& folder, FolderScans& scans) {
  std::vector<std::string> paths;
  for (const std::string* name :
       {&kBbsFileName, &kStyleListFileName, &kEditorFileName, &kBannerFileName, &kColourFileName}) {
    paths.push_back(ResolveFixedName(*name, folder, scans));
  }
  return paths;
}
