#include "generator/display_guard.h"

#include <sys/stat.h>

#include <optional>

#include "platform/files/commit_journal.h"
#include "platform/process/failure.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_paths.h"
#include "platform/text/cp437.h"
#include "settings/settings_files.h"

namespace {

// Where a path leads, told apart by identity: an existing file by its own,
// a file still to be made by its folder's and its name. One look at each,
// the folder's only when two such names are compared.
struct Place {
  bool exists = false;
  bool regular = false;
  FileId id;  // the file, when it exists
  std::string path;
  std::string name;                      // when it does not exist
  mutable std::optional<FileId> folder;  // its folder's, once looked at
};

// What `path` names, following links (a look already made is taken from
// `scans`, where it shows no link).
Place PlaceOf(const std::string& path, FolderScans& scans) {
  Place place;
  struct stat info {};
  if (scans.reached(path, info)) {
    place.exists = true;
    place.regular = S_ISREG(info.st_mode);
    place.id = IdOf(info);
    return place;
  }
  place.path = path;
  const std::size_t slash = path.find_last_of('/');
  place.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return place;
}

// The identity of the folder of a place that does not exist (none when
// the folder does not exist either).
const FileId& FolderOf(const Place& place, FolderScans& scans) {
  if (!place.folder) {
    struct stat info {};
    const bool found = !place.path.empty() && scans.reached(ParentDirectory(place.path), info);
    place.folder = found ? IdOf(info) : FileId{};
  }
  return *place.folder;
}

// Only files that a display replaces or appends to can be damaged: regular
// files and names that do not exist yet. Devices, pipes and directories are
// left to the writers (written in place, or refused there).
bool Replaceable(const Place& place) { return !place.exists || place.regular; }

bool SameFile(const Place& one, const Place& other, FolderScans& scans) {
  // Hard links and symbolic links to one existing file, of any kind.
  if (one.exists || other.exists) return one.exists && other.exists && one.id == other.id;
  // Files still to be created: the same name in the same folder, however
  // the folder is spelt ("OUT.ANS", "./OUT.ANS", "x/../OUT.ANS").
  if (one.name != other.name) return false;
  const FileId& folder = FolderOf(one, scans);
  return folder && folder == FolderOf(other, scans);
}

// What a file the program reads is, for the cause of a refusal: a settings
// file, a style file or the journal, by its name.
std::string KeptFileKind(const std::string& path) {
  const std::string name = UpperCased(path.substr(path.find_last_of('/') + 1));
  for (std::string_view settings : kSettingsFileNames) {
    if (name == settings) return "is a settings file";
  }
  if (name == UpperCased(kJournalName)) return "is the journal of the display files";
  if (name.ends_with(".STY")) return "is a style file";
  return "is a file the program reads";
}

}  // namespace

bool DisplayPathsNameOneFile(const std::string& one, const std::string& other, FolderScans& scans) {
  const Place first = PlaceOf(one, scans);
  const Place second = PlaceOf(other, scans);
  return Replaceable(first) && Replaceable(second) && SameFile(first, second, scans);
}

void RefuseUnsafeDisplayPaths(const std::string& bulletinPath, const std::vector<std::string>& displayPaths,
                              const std::vector<std::string>& keptPaths, FolderScans& scans) {
  const Place bulletin = bulletinPath.empty() ? Place{} : PlaceOf(bulletinPath, scans);
  std::vector<Place> kept;
  for (const std::string& path : keptPaths) kept.push_back(path.empty() ? Place{} : PlaceOf(path, scans));
  std::vector<Place> displays;
  for (std::size_t i = 0; i < displayPaths.size(); ++i) {
    const std::string& display = displayPaths[i];
    displays.push_back(display.empty() ? Place{} : PlaceOf(display, scans));
    const Place& place = displays.back();
    if (display.empty()) continue;
    // Of any kind: a FIFO named as both would wait for ever on itself, read
    // by the generation that is also its only writer.
    if (place.exists && bulletin.exists && SameFile(place, bulletin, scans)) {
      throw Failure(kPathFileAccessError, "display file " + display + " is the bulletin text", display)
          .because("is the text itself");
    }
    if (!Replaceable(place)) continue;
    for (std::size_t k = 0; k < keptPaths.size(); ++k) {
      // Also one not made yet: the program would read the display next time.
      if (!keptPaths[k].empty() && Replaceable(kept[k]) && SameFile(place, kept[k], scans)) {
        throw Failure(kPathFileAccessError,
                      "display file " + display + " is " + keptPaths[k] + ", which the program reads",
                      display)
            .because(KeptFileKind(keptPaths[k]));
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!displayPaths[j].empty() && Replaceable(displays[j]) && SameFile(place, displays[j], scans)) {
        throw Failure(kPathFileAccessError,
                      "display files " + displayPaths[j] + " and " + display + " are one file", display)
            .because("is the same file as another display path");
      }
    }
  }
}
