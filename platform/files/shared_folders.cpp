#include "platform/files/shared_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

bool OthersMayWriteFolder(const struct stat& folder, uid_t writer) {
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) return true;
  return folder.st_uid != writer && (folder.st_mode & S_IWUSR) != 0;
}

bool MustBreakHardLink(const struct stat& file, const struct stat& folder, uid_t writer) {
  return S_ISREG(file.st_mode) && file.st_nlink > 1 && OthersMayWriteFolder(folder, writer);
}

bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t writer) {
  if (link.st_uid == writer || link.st_uid == folder.st_uid) return true;
  if (writer == 0) return !OthersMayWriteFolder(folder, writer);
  const bool sharedByEveryone = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !sharedByEveryone;
}

std::string UserName(uid_t uid) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return found->pw_name;
  }
  return std::to_string(uid);
}
