/*
 * Decides from modes and owners alone; the hard link rule and root's symbolic link rule both rest
 * on the folder test.
 */
#include "platform/files/shared_folders.h"

bool OthersMayWriteFolder(const struct stat& folder, uid_t writer) {
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) return true;
  // Another owner's folder gives true at 0755, false at 0555.
  return folder.st_uid != writer && (folder.st_mode & S_IWUSR) != 0;
}

bool MustBreakHardLink(const struct stat& file, const struct stat& folder, uid_t writer) {
  return S_ISREG(file.st_mode) && file.st_nlink > 1 && OthersMayWriteFolder(folder, writer);
}

bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t writer) {
  if (link.st_uid == writer || link.st_uid == folder.st_uid) return true;
  if (writer == 0) return !OthersMayWriteFolder(folder, writer);
  // For writers other than root, 1777 refuses the link, 0777 does not.
  const bool sharedByEveryone = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !sharedByEveryone;
}
