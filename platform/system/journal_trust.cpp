#include "platform/system/journal_trust.h"

#include <pwd.h>
#include <sys/stat.h>

#include <vector>

#include "platform/system/temp_files.h"

std::string UserName(uid_t user) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return found->pw_name;
  }
  return std::to_string(user);
}

std::string WhyJournalIsLeftAlone(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return "is not a regular file: left alone";
  if (info.st_uid != OwnUserId()) return "belongs to user " + UserName(info.st_uid) + ": left alone";
  if (info.st_nlink != 1) {
    return "has " + std::to_string(info.st_nlink) + " hard links (a journal has one): left alone";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "may be written by other users: left alone";
  return std::string();
}
