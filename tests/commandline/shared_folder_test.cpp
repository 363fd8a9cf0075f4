// A generation into a display folder that others may write, as root's
// nightly run of a board does: what another user planted there (a link to
// a file of root's) changes no file of root's, and the message says what
// was found.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "run_placardo.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

const std::string kGenerate =
    "placardo generate --style 2 --ansi OUT/B.ANS --mono OUT/B.MON --text OUT/B.TXT";

}  // namespace

TEST(SharedFolder, WhatAnotherUserPlantedIsToldAndRootsFileKept) {
  const bool root = ::geteuid() == 0;
  const struct {
    const char* name;
    mode_t folder;
    bool symbolic;  // a symbolic link of nobody's, else a hard link
    int status;
    std::string err;  // after "placardo: "
  } cases[] = {
      {"a link in a group's folder", 02775, true, 1,
       "OUT/B.ANS is a link of user nobody in a folder others may write\n"},
      {"a link in a folder for everyone", 0777, true, 1,
       "OUT/B.ANS is a link of user nobody in a folder others may write\n"},
      {"a hard link in a group's folder", 02775, false, 0,
       "{OUT}/B.ANS has other hard links in a folder others may write: written as a new file, the other "
       "names keep the old bytes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.symbolic && !root) continue;  // a link of another user needs root to make
    TempDir dir;
    dir.write("NEWS.TXT", "News\r\n");
    dir.write("SECRET", "root's own\r\n");
    fs::create_directory("OUT");
    ASSERT_EQ(::chmod("OUT", c.folder), 0);
    if (c.symbolic) {
      fs::create_symlink(dir.path() / "SECRET", "OUT/B.ANS");
      ASSERT_EQ(::lchown("OUT/B.ANS", kNobody, kNobody), 0);
    } else {
      fs::create_hard_link("SECRET", "OUT/B.ANS");
    }
    const CommandRun run = RunScript(kGenerate + " NEWS.TXT", dir.path());
    EXPECT_EQ(run.status, c.status);
    std::string err = c.err;
    if (const std::size_t at = err.find("{OUT}"); at != std::string::npos) {
      err.replace(at, 5, (fs::canonical(dir.path()) / "OUT").string());
    }
    EXPECT_EQ(run.err, "placardo: " + err);
    EXPECT_EQ(dir.read("SECRET"), "root's own\r\n");
    // Refused before anything was written; or the whole set written.
    EXPECT_EQ(fs::exists("OUT/B.MON"), c.status == 0);
  }
}
