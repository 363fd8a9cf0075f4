// The one join of a folder and a name, and the journal's paths made with it.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/commit_journal.h"
#include "platform/files/file_errors.h"

namespace {

TEST(PathJoin, OneSlashBetweenFolderAndNameAndABareNameHere) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } const cases[] = {
      {"/srv/bbs", "NEWS.ANS", "/srv/bbs/NEWS.ANS"},
      {"/srv/bbs/", "NEWS.ANS", "/srv/bbs/NEWS.ANS"},
      {"/", "NEWS.ANS", "/NEWS.ANS"},
      {".", "NEWS.ANS", "NEWS.ANS"},
      {"", "NEWS.ANS", "NEWS.ANS"},
      {"bbs", "sub/NEWS.ANS", "bbs/sub/NEWS.ANS"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InFolder(c.folder, c.name), c.path) << '"' << c.folder << '"';
    // Taken apart again as it was put together.
    if (c.folder[0] != '\0' && std::string(c.name).find('/') == std::string::npos) {
      const std::string parent = ParentDirectory(c.path);
      EXPECT_EQ(InFolder(parent, c.name), c.path) << '"' << c.folder << '"';
    }
  }
}

TEST(PathJoin, TheJournalAndItsLockLieInTheFolderOfTheirWriters) {
  EXPECT_EQ(JournalPathIn("/srv/bbs"), std::string("/srv/bbs/") + kJournalName);
  EXPECT_EQ(JournalPathIn("/"), std::string("/") + kJournalName);
  EXPECT_EQ(JournalLockPathIn("/srv/bbs/"), std::string("/srv/bbs/") + kJournalLockName);
}

}  // namespace
