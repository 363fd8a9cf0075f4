#pragma once
// The decisions about files in folders that other users may write (a
// board's upload folder, a group's display folder, /tmp): what another user
// may have planted there, a hard link or a symbolic link to a file of the
// writer's choosing, must not make the writer change that file. Each is a
// predicate over what stat and lstat say; the callers act on the answer.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// Whether users other than `writer` may make or remove entries in the
// folder `folder` (its stat): its group or everyone may write it (an ACL
// that lets a user or group write shows in the group bits), or it belongs
// to another user, who may.
bool OthersMayWriteFolder(const struct stat& folder, uid_t writer);

// Whether the regular file `file` in the folder `folder` (their stat) must
// be written as a new file beside it instead of over its bytes in place:
// it has other hard links, and others may write the folder. Another user
// may have linked a file of the writer's there (the kernel's
// protected_hardlinks rule, where it is off, stands for nothing else), so
// its bytes are not the writer's to change: the link is broken, the other
// names keep the old bytes.
bool MustBreakHardLink(const struct stat& file, const struct stat& folder, uid_t writer);

// Whether `writer` follows the symbolic link `link` (its lstat) in the
// folder `folder` (its stat). Everyone: not where the kernel's
// protected_symlinks rule would not, a link of another user than the
// writer or the folder's owner in a folder that is sticky and writable for
// everyone. Root, stricter than the kernel: no link of another user than
// root or the folder's owner in any folder others may write, group or
// world, sticky or not, since every member of that group could otherwise
// have root's next run replace or append to any file.
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t writer);
