#include "platform/process/failure.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "generator/display_composition.h"
#include "generator/external_styles.h"
#include "generator/internal_styles.h"
#include "generator_fixture.h"

namespace {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the directory tree with its bytes, to show that a failed
// generation changed nothing and left no temporary file behind.
std::map<std::string, std::string> Contents(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    files[name] = entry.is_regular_file() ? FileBytes(entry.path()) : "<dir>";
  }
  return files;
}

class FailureTest : public GeneratorTest {
 protected:
  void SetUp() override {
    title = TitleChoice::Flare;
    // A bulletin long enough that every display file gets written to before
    // the generation ends.
    std::string bulletin;
    for (int i = 0; i < 20000; ++i) bulletin += "A line of the bulletin text\r\n";
    dir.write("BULL.TXT", bulletin);
    for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"})
      dir.write(name, std::string("previous ") + name + "\r\n");
    std::filesystem::create_directory("SUBDIR");
    TheSettings() = settings;
    writeBbsFile();
    writeColourFile();
  }

  // Runs `generate`, expects failure `number` (naming `path` when given)
  // and an unchanged directory.
  template <typename Generate>
  void expectNothingChanged(int number, Generate generate, const char* path = nullptr) {
    const auto before = Contents(dir.path());
    try {
      generate();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), number) << failure.what();
      if (path != nullptr) {
        EXPECT_EQ(failure.path(), path) << failure.what();
      }
    }
    EXPECT_EQ(Contents(dir.path()), before);
  }
};

TEST_F(FailureTest, FailedGenerationsLeaveEveryFileAsItWas) {
  const struct {
    const char* name;
    const char* field;  // which setting is changed
    const char* value;
    int failure;
    const char* path;  // the file the failure names, as opened
  } cases[] = {
      {"missing bulletin", "bulletin", "NOSUCH.TXT", 53, "NOSUCH.TXT"},
      {"bulletin in a missing directory", "bulletin", "NODIR\\BULL.TXT", 76, "NODIR/BULL.TXT"},
      {"missing MONO directory", "mono", "NODIR\\OUT.MON", 76, "NODIR/OUT.MON"},
      {"missing ANSI directory", "ansi", "C:\\NODIR\\OUT.ANS", 76, "/NODIR/OUT.ANS"},
      {"missing TEXT directory", "text", "NODIR/OUT.TXT", 76, "NODIR/OUT.TXT"},
      {"empty ANSI path", "ansi", "", 76, ""},
      {"directory as TEXT file", "text", "SUBDIR", 75, "SUBDIR"},
      {"directory as bulletin", "bulletin", "subdir", 75, "SUBDIR"},
      {"disk full on TEXT", "text", "/dev/full", 61, "/dev/full"},
      {"TEXT is the bulletin", "text", "bull.txt", 75, "BULL.TXT"},
      {"ANSI is the bulletin by another way", "ansi", "C:.\\SUBDIR\\..\\BULL.TXT", 75,
       "./SUBDIR/../BULL.TXT"},
      {"MONO is the ANSI file", "mono", "out.ans", 75, "OUT.ANS"},
      {"TEXT is a new MONO file", "text", "subdir\\.\\new.mon", 75, "SUBDIR/./new.mon"},
  };
  for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == WriteMode::New ? " (new)" : " (added)"));
      Settings saved = settings;
      const std::string field = c.field;
      if (field == "bulletin") bulletinPath = c.value;
      if (field == "mono") settings.monoFile = c.value;
      if (field == "ansi") settings.ansiFile = c.value;
      if (field == "text") settings.textFile = c.value;
      if (std::string(c.name) == "TEXT is a new MONO file") settings.monoFile = "SUBDIR\\new.mon";
      for (int style : {1, 5, 12}) {
        expectNothingChanged(
            c.failure, [&] { WriteInternalDisplay(style, mode); }, c.path);
      }
      dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n");
      if (field != "mono" && field != "text") {
        const ExternalStyle style = styleFile("ONE");
        expectNothingChanged(
            c.failure, [&] { WriteExternalDisplay(style, mode); }, c.path);
      }
      std::filesystem::remove("ONE.STY");
      settings = saved;
      bulletinPath = "BULL.TXT";
    }
  }
}

TEST_F(FailureTest, NoPermissionIsAnAccessFailure) {
  // Root may write anywhere: it gives up that right for the generation.
  const bool root = ::geteuid() == 0;
  ::chmod("SUBDIR", 0555);
  settings.ansiFile = "SUBDIR\\OUT.ANS";
  if (root && ::seteuid(65534) != 0) GTEST_SKIP() << "cannot drop privileges";
  for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
    expectNothingChanged(75, [this, mode] { WriteInternalDisplay(4, mode); });
  }
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::chmod("SUBDIR", 0755);
}

TEST_F(FailureTest, SuccessLeavesNoTemporaryFiles) {
  settings.monoFile = "subdir\\out.mon";
  WriteInternalDisplay(4, WriteMode::New);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  // BULL.TXT, the three old display files, SUBDIR, its new MONO file and
  // the two settings files.
  EXPECT_EQ(files, 8u);
  EXPECT_TRUE(dir.exists("SUBDIR/out.mon"));
  EXPECT_EQ(dir.read("OUT.MON"), "previous OUT.MON\r\n");
}

TEST_F(FailureTest, PathsMatchExistingEntriesWhateverTheirCase) {
  std::filesystem::create_directory("SUBDIR/Bull");
  settings.ansiFile = "C:subdir\\BULL\\new.ans";
  settings.monoFile = "out.mon";  // the existing OUT.MON is replaced
  WriteInternalDisplay(14, WriteMode::New);
  EXPECT_TRUE(dir.exists("SUBDIR/Bull/new.ans"));
  EXPECT_NE(dir.read("OUT.MON"), "previous OUT.MON\r\n");
  EXPECT_FALSE(dir.exists("out.mon"));
}

// A small file system of its own (needs the right to mount, else skipped).
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& where, const char* options) : where_(where) {
    std::filesystem::create_directory(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount(where_.c_str());
    std::filesystem::remove(where_);
  }
  bool mounted() const { return mounted_; }
  bool remountReadOnly() {
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string where_;
  bool mounted_ = false;
};

TEST_F(FailureTest, DiskFullAndReadOnlyDisksOnRealFileSystems) {
  const std::string where = (dir.path() / "disk").string();
  SmallFileSystem disk(where, "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here";
  dir.write("disk/OUT.ANS", "previous on the small disk\r\n");
  settings.ansiFile = "DISK\\OUT.ANS";
  expectNothingChanged(61, [this] { WriteInternalDisplay(3, WriteMode::New); });
  expectNothingChanged(61, [this] { WriteInternalDisplay(3, WriteMode::Added); });
  ASSERT_TRUE(disk.remountReadOnly());
  expectNothingChanged(70, [this] { WriteInternalDisplay(3, WriteMode::New); });
  expectNothingChanged(70, [this] { WriteInternalDisplay(3, WriteMode::Added); });
}

}  // namespace

namespace {

TEST_F(FailureTest, DevicesMayStandForSeveralVariants) {
  // /dev/null for the variants the board does not show is no conflict.
  settings.monoFile = "/dev/null";
  settings.textFile = "/dev/null";
  dir.write("BULL.TXT", "one\r\n");
  WriteInternalDisplay(5, WriteMode::New);
  WriteInternalDisplay(5, WriteMode::Added);
  EXPECT_EQ(dir.read("BULL.TXT"), "one\r\n");
  EXPECT_EQ(dir.read("OUT.ANS").rfind("\x1b[2J\r\n", 0), 0u);
}

TEST_F(FailureTest, AFailedCompPaperDisplayLeavesThePhaseAsItWas) {
  dir.write("BULL.TXT", "a\r\nb\r\nc\r\n");
  WriteInternalDisplay(2, WriteMode::New);
  ASSERT_EQ(state.paperPhase, 2);
  settings.textFile = "/dev/full";
  expectNothingChanged(61, [this] { WriteInternalDisplay(2, WriteMode::Added); });
  // The display that failed left no rows, so the next one goes on from the
  // last display put in place.
  EXPECT_EQ(state.paperPhase, 2);
}

}  // namespace
