// The demo folder that `make run` starts placardo in: prepare.sh adds the
// settings files that are missing and leaves every existing file alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>

#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

using e2e::ReadBytes;
using e2e::WriteBytes;

fs::path DemoSource() {
  const char* source = std::getenv("BBS_SOURCE_DIR");
  return fs::path(source != nullptr ? source : ".") / "demo";
}

// A fresh folder holding a copy of prepare.sh.
class DemoFolder {
 public:
  DemoFolder()
      : path_(fs::temp_directory_path() / ("placardo-demo-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(path_);
    fs::copy_file(DemoSource() / "prepare.sh", path_ / "prepare.sh");
  }
  ~DemoFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  const fs::path& path() const { return path_; }
  int prepare() const { return std::system(("bash '" + (path_ / "prepare.sh").string() + "'").c_str()); }

 private:
  fs::path path_;
};

std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

TEST(PlacardoDemo, TheSampleBulletinIsCommittedWithCrLf) {
  const std::string bulletin = ReadBytes(DemoSource() / "BULLETIN.TXT");
  ASSERT_FALSE(bulletin.empty());
  EXPECT_EQ(bulletin.substr(bulletin.size() - 2), "\r\n");
  for (std::size_t at = bulletin.find('\n'); at != std::string::npos; at = bulletin.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(bulletin[at - 1], '\r') << "line feed at byte " << at;
  }
  // A copy of prepare.sh on its own writes the same sample text.
  DemoFolder folder;
  ASSERT_EQ(folder.prepare(), 0);
  EXPECT_EQ(ReadBytes(folder.path() / "BULLETIN.TXT"), bulletin);
}

TEST(PlacardoDemo, PrepareWritesOnlyWhatIsMissing) {
  DemoFolder folder;
  const std::string ownBulletin = "my own news\r\n";
  const std::string ownBanner = "Mine\r\nFooter\r\n";
  WriteBytes(folder.path() / "BULLETIN.TXT", ownBulletin);
  WriteBytes(folder.path() / "PLACARDO.CFN", ownBanner);
  ASSERT_EQ(folder.prepare(), 0);
  ASSERT_EQ(folder.prepare(), 0);  // a second run changes nothing either
  EXPECT_EQ(ReadBytes(folder.path() / "BULLETIN.TXT"), ownBulletin);
  EXPECT_EQ(ReadBytes(folder.path() / "PLACARDO.CFN"), ownBanner);
  EXPECT_TRUE(fs::is_directory(folder.path() / "out"));

  // The display files go to out/; the style list names the two samples.
  EXPECT_EQ(
      ReadBytes(folder.path() / "PLACARDO.CFG"),
      CrLfLines({"The Demo Board BBS", "Demo SysOp", "OUT\\BULL.ANS", "OUT\\BULL.MON", "OUT\\BULL.TXT"}));
  std::string styles = CrLfLines({"\"TWIN\"", "\"GLOW\""});
  for (int slot = 3; slot <= 20; ++slot) styles += "\"<NULL>\"\r\n";
  EXPECT_EQ(ReadBytes(folder.path() / "PLSTYLE.CFG"), styles);
  EXPECT_TRUE(fs::exists(DemoSource() / "TWIN.STY"));
  EXPECT_TRUE(fs::exists(DemoSource() / "GLOW.STY"));

  const std::string colours = ReadBytes(folder.path() / "PLCOLOR.SET");
  EXPECT_EQ(colours.substr(0, 12), "\x1b[1;37;44m\r\n");
  EXPECT_NE(colours.find("\r\n 15            1 \r\n"), std::string::npos);
}

}  // namespace
