/*
 * Checks run from file type to owner, links and mode; the first that fails gives the reason, and
 * an empty string means all passed.
 */
#include "platform/files/journal_trust.h"

#include <sys/stat.h>

#include "platform/process/process_identity.h"

std::string WhyJournalIsLeftAlone(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return "is not a regular file: left alone";
  if (info.st_uid != OwnUserId()) return "belongs to user " + UserName(info.st_uid) + ": left alone";
  if (info.st_nlink != 1) {
    return "has " + std::to_string(info.st_nlink) + " hard links (a journal has one): left alone";
  }
  // Only write bits count: 0644 passes, 0664 does not.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "may be written by other users: left alone";
  return std::string();
}
