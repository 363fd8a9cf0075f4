#pragma once
// Turning the names the programs use into paths of the host file system.
// Fixed names (PLACARDO.CFG, NAME.STY) live in the current directory and are
// matched without regard to case; operator-typed paths come in the DOS form
// the operator knows ("C:\WC30\BULL\BULL#.BBS") and are matched component by
// component, also without regard to case.

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include "platform/process/unique_fd.h"

// What one piece of work (a generation) has learnt of the file system, so
// that it asks each question once: the listings of the folders it read
// (each folder is read at most once, however many names are looked up in it
// and whatever for: names matched without regard to case, leftover
// temporary files; a folder of hundreds of thousands of entries costs one
// pass), and what each path it looked at names.
class FolderScans {
 public:
  // The names of the entries of `folder` ("." and ".." left out), each
  // followed by a NUL; empty when it cannot be read.
  const std::string& names(const std::string& folder);
  // What `path` names, not following a last link (lstat), as first seen;
  // false when nothing is there.
  bool entry(const std::string& path, struct stat& info);
  // What `path` leads to, a last link followed (stat): the entry as first
  // seen where it is no link; false when nothing is there.
  bool reached(const std::string& path, struct stat& info);
  // A descriptor of `folder`, opened once and kept while the scans live:
  // its listing is read through it, and whoever flushes the folder's
  // entries to the disk or keeps a journal there uses it too. -1 when it
  // cannot be opened (errno says why).
  int folder(const std::string& folder);

 private:
  std::map<std::string, std::string> listings_;
  std::map<std::string, std::optional<struct stat>> entries_;
  std::map<std::string, UniqueFd> folders_;
};

// The entry of the current directory whose name equals `name` ignoring case
// (an exact match wins over other spellings); `name` itself when there is
// none, so that a new file is created as written.
std::string ResolveFixedName(const std::string& name);

// The same looked up in `folder` (an absolute path) instead of the current
// directory: the path of that entry, or of `name` as written, below folder.
std::string ResolveFixedName(const std::string& name, const std::string& folder);
std::string ResolveFixedName(const std::string& name, const std::string& folder, FolderScans& scans);

// A host path as the operator knows it: relative to the working folder when
// it lies below it ("OUT/BULL.ANS" for a path typed "out\bull.ans"), as it
// is otherwise. For messages that name a file.
std::string PathInFolder(const std::string& hostPath, const std::string& workingFolder);

// The host path for an operator-typed path: "\" and "/" both separate
// components, a drive prefix such as "C:" is dropped, a leading separator
// means the root "/", and every component that names an existing entry
// (ignoring case) is replaced by that entry's spelling. Components that do
// not exist are kept as written. An empty text stays empty.
std::string ResolveOperatorPath(const std::string& typed);
// The same with a relative path taken from `folder` (an absolute path)
// instead of the current directory: an absolute host path, or empty.
std::string ResolveOperatorPath(const std::string& typed, const std::string& folder);
// Both, with what is known of the paths on the way taken from `scans`
// (`folder` empty: the current directory).
std::string ResolveOperatorPath(const std::string& typed, FolderScans& scans);
std::string ResolveOperatorPath(const std::string& typed, const std::string& folder, FolderScans& scans);

// The file a path finally names: symbolic links are followed one after the
// other, also when the last one points at a file that does not exist yet
// (whose path is then returned). A relative link is taken from the folder of
// the link. A link that leads to a device, pipe or socket comes back as it
// is (/dev/stdout into a pipe), and so does any other path. Failure(75) for
// a loop of links.
//
// A link is followed only where MayFollowLink (shared_folders.h) says so:
// where the kernel's protected_symlinks rule would follow it for this
// process, and for root only a link of root or of the folder's owner in a
// folder others may write. Any other such link may have been planted by
// another user to have this process write a file of its choosing: it is
// refused with Failure(75), also one that leads to a device, with the
// finding "is a link of user NAME in a folder others may write". What is
// known of the paths on the way is taken from `scans`.
std::string FinalLinkTarget(const std::string& hostPath, FolderScans& scans);
