#include "platform/files/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/process/failure.h"
#include "platform/files/file_paths.h"

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "?" one character, "*" any run; a greedy match that goes back to the last
// star on a mismatch, without recursion, so no name or pattern can make it
// deep or slow.
bool GlobMatch(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool HasDot(std::string_view name) { return name.find('.') != std::string_view::npos; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:" and the like mean nothing here: the path goes on from what follows.
std::string WithoutDrive(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':' && IsLetter(path[0])) return path.substr(2);
  return path;
}

// Search codes for an errno value; a missing or unusable directory on the
// way is a bad path.
int SearchCodeForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return search_codes::PathNotFound;
#ifdef ENOMEDIUM
    case ENOMEDIUM:
      return -71;
#endif
    case EIO:
      return -72;
    case ENXIO:
    case ENODEV:
      return -68;
    case EACCES:
    case EPERM:
      return -75;
    case ENOMEM:
      return -7;
    default:
      return -FailureNumberFromErrno(error);
  }
}

bool IsRootDirectory(const FolderStream& folder) {
  struct stat here {};
  struct stat root {};
  if (fstat(folder.fd(), &here) != 0 || stat("/", &root) != 0) return false;
  return here.st_dev == root.st_dev && here.st_ino == root.st_ino;
}

bool IsSpecialFile(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

// The DOS attribute bits of an entry, or false when it vanished since the
// directory listed it.
bool EntryBits(const FolderStream& folder, const std::string& name, unsigned char listedType, int& bits) {
  const int directoryFd = folder.fd();
  bits = 0;
  struct stat status {};
  if (name == "." || name == "..") {
    // Always directories, also where the folder may be listed but not
    // entered and so they cannot be examined.
    bits |= entry_bits::Directory;
  } else if (fstatat(directoryFd, name.c_str(), &status, 0) == 0) {
    if (S_ISDIR(status.st_mode))
      bits |= entry_bits::Directory;
    else if (IsSpecialFile(status.st_mode))
      bits |= entry_bits::System;
  } else if (errno == ENOENT) {
    // Still there as a link to nothing: listed as a plain file; opening it
    // later reports the missing target.
    if (fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  } else {
    // The entry may not be examined (a directory readable but not
    // searchable): take the kind the listing gave.
    if (listedType == DT_DIR)
      bits |= entry_bits::Directory;
    else if (listedType == DT_CHR || listedType == DT_BLK || listedType == DT_FIFO || listedType == DT_SOCK)
      bits |= entry_bits::System;
  }
  if (name.size() > 1 && name[0] == '.' && name != "..") bits |= entry_bits::Hidden;
  if (faccessat(directoryFd, name.c_str(), W_OK, 0) != 0) bits |= entry_bits::ReadOnly;
  return true;
}

}  // namespace

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
  const std::string_view mask(pattern);
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*") {
    if (GlobMatch(name, mask)) return true;
    return !HasDot(name) && GlobMatch(name, mask.substr(0, mask.size() - 2));
  }
  if (!mask.empty() && mask.back() == '.' && mask.find_first_not_of('.') != std::string_view::npos)
    return !HasDot(name) && GlobMatch(name, mask.substr(0, mask.size() - 1));
  return GlobMatch(name, mask);
}

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

int DirectorySearch::findFirst(const std::string& fileSpec, int attributes) {
  directory_.reset();
  entry_ = FoundEntry{};

  const std::string mask = WithoutDrive(fileSpec);
  const std::size_t cut = mask.find_last_of("/\\");
  const std::string directoryPart = cut == std::string::npos ? "" : mask.substr(0, cut + 1);
  pattern_ = cut == std::string::npos ? mask : mask.substr(cut + 1);
  attributes_ = attributes;
  directoryPath_ = ResolveOperatorPath(directoryPart);
  // assign(1, '.') rather than = ".": GCC 12 at -O3 reports a false
  // -Wrestrict overlap for the string-literal assignment here.
  if (directoryPath_.empty()) directoryPath_.assign(1, '.');

  FolderStream listing(directoryPath_);
  if (!listing) return SearchCodeForErrno(errno);
  directory_ = std::move(listing);
  if (attributes == entry_bits::VolumeLabel) {
    directory_.reset();
    return search_codes::FileNotFound;
  }
  dotsLeft_ = IsRootDirectory(directory_) ? 0 : 2;

  const int code = advance();
  return code == search_codes::NoMoreFiles ? search_codes::FileNotFound : code;
}

int DirectorySearch::findNext() {
  if (!directory_) return search_codes::NoMoreFiles;
  return advance();
}

int DirectorySearch::advance() {
  constexpr int kShownOnlyWhenAsked = entry_bits::Hidden | entry_bits::System | entry_bits::Directory;
  while (true) {
    std::string name;
    unsigned char listedType = DT_UNKNOWN;
    if (dotsLeft_ > 0) {
      name = dotsLeft_ == 2 ? "." : "..";
      --dotsLeft_;
    } else {
      const dirent* listed = directory_.next();
      if (!listed) {
        const int error = errno;
        directory_.reset();
        return error == 0 ? search_codes::NoMoreFiles : SearchCodeForErrno(error);
      }
      name = listed->d_name;
      // Given first already (or, in the root, not at all).
      if (name == "." || name == "..") continue;
      listedType = listed->d_type;
    }
    if (!MatchesDosPattern(name, pattern_)) continue;
    int bits = 0;
    if (!EntryBits(directory_, name, listedType, bits)) continue;
    if ((bits & kShownOnlyWhenAsked & ~attributes_) != 0) continue;
    entry_ = FoundEntry{std::move(name), bits};
    return search_codes::Found;
  }
}
