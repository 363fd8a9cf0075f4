#include "generator/display_guard.h"

#include <sys/stat.h>

#include <optional>

#include "platform/system/commit_journal.h"
#include "platform/system/failure.h"
#include "platform/system/file_errors.h"
#include "platform/system/file_paths.h"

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

}  // namespace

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
      throw Failure(kPathFileAccessError, "display file " + display + " is the bulletin text", display);
    }
    if (!Replaceable(place)) continue;
    for (std::size_t k = 0; k < keptPaths.size(); ++k) {
      // Also one not made yet: the program would read the display next time.
      if (!keptPaths[k].empty() && Replaceable(kept[k]) && SameFile(place, kept[k], scans)) {
        throw Failure(kPathFileAccessError,
                      "display file " + display + " is " + keptPaths[k] + ", which the program reads",
                      display);
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!displayPaths[j].empty() && Replaceable(displays[j]) && SameFile(place, displays[j], scans)) {
        throw Failure(kPathFileAccessError,
                      "display files " + displayPaths[j] + " and " + display + " are one file", display);
      }
    }
  }
}
