// Saving a settings file where it cannot be replaced by a new file: in a
// folder the user may not write, or owned by another user. It is written
// in place then, and keeps its owner and mode.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/process/failure.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "support/child_run.h"
#include "support/harness.h"

namespace {

constexpr uid_t kNobody = 65534;

TEST(SettingsSaving, AFileThatCannotBeReplacedIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "the cases are set up as root for another user";
  TempDir dir;
  struct Case {
    const char* what;
    uid_t folderOwner;  // the user the program runs as is nobody
    uid_t fileOwner;
    mode_t fileMode;
  };
  const Case cases[] = {
      {"a folder the user may not write", 0, kNobody, 0644},
      {"a file of another user, writable for all", kNobody, 0, 0666},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = dir.path() / c.what;
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    const std::string file = (folder / "PLACARDO.CFN").string();
    dir.write(std::filesystem::relative(file, dir.path()).string(), "old banner\r\nold footer\r\n");
    ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    const ChildEnd end = RunInChild(
        [&] {
          if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::chdir(folder.c_str()) != 0) return 98;
          TheSettings().banner = "New banner";
          TheSettings().footer = "New footer";
          try {
            writeBannerFile();
            return 0;
          } catch (const Failure& failure) {
            return failure.number();
          }
        },
        5000);
    EXPECT_EQ(end.status, 0) << c.what;
    std::string bytes = dir.read(std::filesystem::relative(file, dir.path()).string());
    EXPECT_EQ(bytes, "New banner\r\nNew footer\r\n") << c.what;
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_uid, c.fileOwner) << c.what;
    EXPECT_EQ(info.st_mode & 07777, c.fileMode) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << c.what;
  }
}

}  // namespace
