#pragma once
// A directory search in the manner of DOS find-first / find-next: a path
// with a wildcard name pattern and DOS attribute bits in, one matching entry
// at a time out. The directory is streamed, so memory does not grow with
// its size.
//
// The path part is taken as the operator types it (ResolveOperatorPath):
// "\" or "/" separate the components, a drive prefix such as "C:" is
// dropped, a leading separator means the root directory, and each component
// is matched without regard to case.
//
// Name patterns are matched without regard to ASCII letter case: "?" stands
// for exactly one character and "*" for any run of characters, dots
// included. As on DOS, "*.*" matches every name, with or without a dot, and
// so does any pattern ending in ".*" for names without a dot ("README.*"
// matches "README"); a pattern ending in a single "." matches only names
// without a dot ("*." lists the names that have no extension).

#include <string>

#include "platform/files/folder_stream.h"

// DOS attribute bits of a directory entry. The file system gives: directory
// for directories, hidden for names beginning with "." (other than "." and
// ".."), read-only when the program may not write the entry, system for
// devices, pipes and sockets. Volume labels and the archive bit do not
// exist here.
namespace entry_bits {
constexpr int ReadOnly = 1;
constexpr int Hidden = 2;
constexpr int System = 4;
constexpr int VolumeLabel = 8;
constexpr int Directory = 16;
constexpr int Archive = 32;
}  // namespace entry_bits

// Result codes of the search calls, as DOS numbers them. Other failures are
// given as minus the error-window failure number: -68 device not available,
// -71 drive not ready (no medium), -72 media error (I/O error), -75 access
// refused, -67 too many open files, -7 out of memory, -57 anything else.
namespace search_codes {
constexpr int Found = 0;
constexpr int FileNotFound = 2;  // the directory exists, nothing matches
constexpr int PathNotFound = 3;  // the directory does not exist
constexpr int NoMoreFiles = 18;  // find-next after the last match
}  // namespace search_codes

struct FoundEntry {
  std::string name;  // as the directory holds it, whole
  int attributes = 0;
};

class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Starts a new search (ending a running one) for fileSpec, a path followed
  // by a name pattern (a fileSpec ending in a separator has an empty pattern,
  // which matches nothing). An entry is found when its name matches and each
  // of its hidden, system and directory bits is also set in attributes;
  // read-only entries are always found. attributes of exactly 8 (the volume
  // label alone) finds nothing. In a directory other than the root, "." and
  // ".." come first, as DOS lists them; then the entries in the order the
  // directory gives them.
  // Returns Found with the entry in entry(), FileNotFound, PathNotFound or a
  // negative failure code.
  int findFirst(const std::string& fileSpec, int attributes);
  // The next match: Found, NoMoreFiles (also when no search runs) or a
  // negative failure code; a failure ends the search.
  int findNext();
  const FoundEntry& entry() const { return entry_; }

 private:
  int advance();

  FolderStream directory_;  // while a search runs
  std::string directoryPath_;
  std::string pattern_;
  int attributes_ = 0;
  int dotsLeft_ = 0;  // "." and ".." still to give before the directory's own entries
  FoundEntry entry_;
};

// Whether a name matches a DOS wildcard pattern (rules above).
bool MatchesDosPattern(const std::string& name, const std::string& pattern);
