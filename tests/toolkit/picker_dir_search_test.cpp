#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "picker_support.h"
#include "platform/files/dir_search.h"
#include "support/harness.h"

namespace {

// Every entry a search finds, name -> attribute bits.
std::set<std::pair<std::string, int>> FindAll(const std::string& mask, int attributes,
                                              int* firstCode = nullptr) {
  DirectorySearch search;
  std::set<std::pair<std::string, int>> found;
  int code = search.findFirst(mask, attributes);
  if (firstCode) *firstCode = code;
  while (code == search_codes::Found) {
    found.insert({search.entry().name, search.entry().attributes});
    code = search.findNext();
  }
  EXPECT_TRUE(code == search_codes::NoMoreFiles || code == search_codes::FileNotFound) << code;
  return found;
}

}  // namespace

TEST(DosPattern, MatchesAsDosDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"readme.txt", "*.*", true},
      {"README", "*.*", true},
      {".", "*.*", true},
      {"Notes.TXT", "*.txt", true},
      {"notes.txt.bak", "*.txt", false},
      {"notes.txt", "NOTES.TXT", true},
      {"news1.txt", "news?.txt", true},
      {"news12.txt", "news?.txt", false},
      {"news.txt", "news?.txt", false},
      {"README", "readme.*", true},
      {"readme.1st", "readme.*", true},
      {"readme", "*.", true},
      {"readme.1st", "*.", false},
      {"bull01.bbs", "bull*.bbs", true},
      {"a.b.c", "*.c", true},
      {"abc", "", false},
      {"\xE9t\xE9.txt", "\xE9t\xE9.TXT", true},
      {"\xC9t\xE9.txt", "\xE9t\xE9.txt", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(DirectorySearch, AttributesDecideWhatIsFound) {
  TempDir dir;
  dir.write("Plain.TXT", "x");
  dir.write(".hidden", "x");
  std::filesystem::create_directory("Sub");

  using P = std::pair<std::string, int>;
  EXPECT_EQ(FindAll("*.*", 0), (std::set<P>{{"Plain.TXT", 0}}));
  // Directories with 16, "." and ".." first in a directory that is not the root.
  EXPECT_EQ(FindAll("*.*", 16), (std::set<P>{{".", 16}, {"..", 16}, {"Sub", 16}, {"Plain.TXT", 0}}));
  EXPECT_EQ(FindAll("*.*", 2), (std::set<P>{{".hidden", 2}, {"Plain.TXT", 0}}));
  EXPECT_TRUE(FindAll("*.*", 8).empty());

  DirectorySearch search;
  ASSERT_EQ(search.findFirst(".\\*.*", 16), search_codes::Found);
  EXPECT_EQ(search.entry().name, ".");
  ASSERT_EQ(search.findNext(), search_codes::Found);
  EXPECT_EQ(search.entry().name, "..");
}

TEST(DirectorySearch, DevicesAreSystemEntries) {
  int code = 0;
  EXPECT_TRUE(FindAll("/dev/null", 0, &code).empty());
  EXPECT_EQ(code, search_codes::FileNotFound);
  const auto found = FindAll("C:\\DEV\\NULL", 4);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.begin()->first, "null");
  EXPECT_EQ(found.begin()->second & ~entry_bits::ReadOnly, entry_bits::System);
  // The root lists no "." or "..".
  EXPECT_EQ(FindAll("/.", 16).size(), 0u);
}

TEST(DirectorySearch, ReadOnlyWhenTheProgramMayNotWrite) {
  TempDir dir;
  dir.write("locked.txt", "x");
  std::filesystem::permissions("locked.txt", std::filesystem::perms::owner_read);
  if (std::ofstream("locked.txt", std::ios::app)) GTEST_SKIP() << "running with the right to write anything";
  using P = std::pair<std::string, int>;
  EXPECT_EQ(FindAll("*.txt", 0), (std::set<P>{{"locked.txt", entry_bits::ReadOnly}}));
}

TEST(DirectorySearch, DotEntriesOfAFolderThatCannotBeEnteredAreDirectories) {
  TempDir dir;
  MakeFolderThatCannotBeEntered("Locked");
  UnprivilegedUser nobody;
  if (!nobody.usable()) GTEST_SKIP() << "cannot drop privileges";
  // Only the directory bit is compared: the read-only bit is decided for
  // the real user, which is still root here.
  const auto kinds = [](const std::set<std::pair<std::string, int>>& found) {
    std::set<std::pair<std::string, int>> out;
    for (const auto& [name, bits] : found) out.insert({name, bits & entry_bits::Directory});
    return out;
  };
  using P = std::pair<std::string, int>;
  // "." and ".." cannot be examined there, yet they are the directories
  // they always are: left out of a search for files, found with 16.
  EXPECT_EQ(kinds(FindAll("Locked\\*.*", 0)), (std::set<P>{{"News.txt", 0}}));
  EXPECT_EQ(kinds(FindAll("Locked\\*.*", 16)), (std::set<P>{{".", 16}, {"..", 16}, {"News.txt", 0}}));
}

TEST(DirectorySearch, CodesForMissingPathsEmptyDirectoriesAndTheEnd) {
  TempDir dir;
  std::filesystem::create_directories("Text/Bull");
  dir.write("Text/Bull/News.txt", "x");
  DirectorySearch search;
  EXPECT_EQ(search.findFirst("nowhere\\*.*", 0), search_codes::PathNotFound);
  EXPECT_EQ(search.findFirst("Text\\News.txt\\*.*", 0), search_codes::PathNotFound);
  EXPECT_EQ(search.findFirst("text\\*.*", 0), search_codes::FileNotFound);
  // Components are matched without regard to case, the drive prefix dropped.
  ASSERT_EQ(search.findFirst("C:TEXT\\BULL\\NEWS.TXT", 0), search_codes::Found);
  EXPECT_EQ(search.entry().name, "News.txt");
  EXPECT_EQ(search.findNext(), search_codes::NoMoreFiles);
  EXPECT_EQ(search.findNext(), search_codes::NoMoreFiles);
  EXPECT_EQ(DirectorySearch().findNext(), search_codes::NoMoreFiles);
}
