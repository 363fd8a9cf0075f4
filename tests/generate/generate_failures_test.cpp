// Failures during a generation: they reach the error trap as Failure, and
// every display file stays exactly as it was.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate_fixture.h"
#include "platform/process/failure.h"
#include "shell/generate_display.h"
#include "shell/main_screen.h"
#include "shell/placardo_app.h"
#include "shell/placardo_run.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

enum class Fault {
  EmptyAnsiPath,
  MissingDirectory,
  DiskFull,
  BulletinVanished,
  StyleSlotWithoutFile,
  StyleFileCutShort,
  BulletinAsNewMono,
  BulletinAsAddedAnsi,
  BulletinAsExternalAnsi,
  StyleFileIsAPipe,
  SettingsFileAsNewMono,
  ListedStyleFileAsNewMono,
};

struct FaultCase {
  Fault fault;
  int failure;
  const char* progressMessage;  // left on the screen for the error trap, or ""
  const char* path;             // the file the failure names
};

std::string StyleList() {
  std::string list = "\"NOSUCH\"\r\n\"SHORT\"\r\n";
  for (int slot = 3; slot <= 20; ++slot) list += "\"<NULL>\"\r\n";
  return list;
}

class FailingGeneration : public GenerateTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  FailingGeneration() {
    dir.write("PLSTYLE.CFG", StyleList());
    dir.write("SHORT.STY", "2\r\n\"T1\"\r\n\"L1\"\r\n");
    writeOldDisplays("old display\r\n");
  }

  void keysForFault(Fault fault) {
    chooseTheText();
    switch (fault) {
      case Fault::EmptyAnsiPath:
        pick(1);
        keys({keys::Esc, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
        return newSingleDisplay();
      case Fault::MissingDirectory:
        return newDisplayWithMonoPath("NOWHERE\\BULL.MON");
      case Fault::DiskFull:
        pick(1);
        keys({keys::CtrlEnd});
        type("/dev/full");
        keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
        return newSingleDisplay();
      case Fault::BulletinVanished:
        BindHotKey(keys::F(9), [this] { std::filesystem::remove(dir.path() / "TEXTS" / "NEWS.TXT"); });
        pick(1);
        acceptInternalQuestions();
        keys({keys::F(9)});
        return newSingleDisplay();
      case Fault::StyleSlotWithoutFile:
        pick(2);
        keys({keys::Enter, keys::Enter, keys::Enter});
        return pick(1);
      case Fault::StyleFileCutShort:
        pick(2);
        keys({keys::Enter, keys::Enter, keys::Enter});
        pick(2);
        return pick(2);  // added display
      case Fault::BulletinAsNewMono:
        return newDisplayWithMonoPath("texts\\news.txt");
      case Fault::BulletinAsAddedAnsi:
        pick(1);
        keys({keys::CtrlEnd});
        type("TEXTS\\.\\news.txt");
        keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
        pick(1);
        return pick(2);
      case Fault::BulletinAsExternalAnsi:
        dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"\"\r\n");
        dir.write("PLSTYLE.CFG", "\"ONE\"\r\n" + StyleList());
        pick(2);
        keys({keys::CtrlEnd});
        type(kBulletinPath);
        keys({keys::Enter, keys::Enter, keys::Enter});
        pick(1);
        return pick(2);
      case Fault::StyleFileIsAPipe:
        // Opened without waiting for a writer, and refused.
        ASSERT_EQ(::mkfifo("PIPE.STY", 0644), 0);
        dir.write("PLSTYLE.CFG", "\"PIPE\"\r\n" + StyleList());
        pick(2);
        keys({keys::Enter, keys::Enter, keys::Enter});
        return pick(1);
      case Fault::SettingsFileAsNewMono:
        return newDisplayWithMonoPath("placardo.cfg");
      case Fault::ListedStyleFileAsNewMono:
        return newDisplayWithMonoPath("short.sty");
    }
  }

  // The internal style with `path` typed as the MONO path, as a new display.
  void newDisplayWithMonoPath(const std::string& path) {
    pick(1);
    keys({keys::Enter, keys::CtrlEnd});
    type(path);
    keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter});
    newSingleDisplay();
  }

  void newSingleDisplay() {
    pick(5);
    pick(1);
    pick(2);
  }
};

}  // namespace

TEST_P(FailingGeneration, ReachesTheTrapAndLeavesEveryDisplayAsItWas) {
  const FaultCase& c = GetParam();
  keysForFault(c.fault);
  int raised = 0;
  std::string named;
  try {
    GenerateDisplay();
  } catch (const Failure& failure) {
    raised = failure.number();
    named = failure.path();
  }
  EXPECT_EQ(raised, c.failure);
  EXPECT_EQ(named, c.path);
  EXPECT_EQ(harness.keysLeft(), 0u);
  if (*c.progressMessage != '\0') {
    EXPECT_NE(line(6).find(c.progressMessage), std::string::npos) << line(6);
    EXPECT_EQ(harness.attr(6, 6), AttributeFor(15, 4));
  }
  if (c.fault != Fault::BulletinVanished) {
    EXPECT_EQ(dir.read("TEXTS/NEWS.TXT"), kBulletinText);
  }
  const DisplayBytes after = outputFiles();
  EXPECT_EQ(after.ansi, "old display\r\n");
  EXPECT_EQ(after.mono, "old display\r\n");
  EXPECT_EQ(after.text, "old display\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "OUT"))
    EXPECT_NE(entry.path().filename().string().rfind("BULL.", 0), std::string::npos)
        << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingGeneration,
    ::testing::Values(FaultCase{Fault::EmptyAnsiPath, 76, "Generating NEW Display!", ""},
                      FaultCase{Fault::MissingDirectory, 76, "Generating NEW Display!", "NOWHERE/BULL.MON"},
                      FaultCase{Fault::DiskFull, 61, "Generating NEW Display!", "/dev/full"},
                      FaultCase{Fault::BulletinVanished, 53, "Generating NEW Display!", "TEXTS/NEWS.TXT"},
                      FaultCase{Fault::StyleSlotWithoutFile, 53, "", "NOSUCH.STY"},
                      FaultCase{Fault::StyleFileCutShort, 62, "Updating Bulletin!", "SHORT.STY"},
                      FaultCase{Fault::BulletinAsNewMono, 75, "Generating NEW Display!", "TEXTS/NEWS.TXT"},
                      FaultCase{Fault::BulletinAsAddedAnsi, 75, "Updating Display!", "TEXTS/./NEWS.TXT"},
                      FaultCase{Fault::BulletinAsExternalAnsi, 75, "Updating Bulletin!", "TEXTS/NEWS.TXT"},
                      FaultCase{Fault::StyleFileIsAPipe, 75, "", "PIPE.STY"},
                      FaultCase{Fault::SettingsFileAsNewMono, 75, "Generating NEW Display!", "PLACARDO.CFG"},
                      FaultCase{Fault::ListedStyleFileAsNewMono, 75, "Generating NEW Display!",
                                "SHORT.STY"}));

// The same through the whole program: from the main menu to the error
// window, and after Esc back to the title windows with every file closed.
class GenerateUnderTheTrap : public GenerateTest {
 protected:
  void generateIntoAMissingDirectory() {
    type("xx");  // the title windows
    keys({keys::Right, keys::Right, keys::Right, keys::Right, keys::Enter});
    chooseTheText();
    pick(1);
    keys({keys::CtrlEnd});
    type(ansiPath);
    keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
    pick(5);
    pick(1);
    pick(2);
  }
  std::string ansiPath = "NOWHERE\\BULL.ANS";
};

TEST_F(GenerateUnderTheTrap, TheErrorWindowNamesTheFailure) {
  writeOldDisplays("old display\r\n");
  generateIntoAMissingDirectory();
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_NE(line(11).find("ERROR  --  ERROR  --  ERROR"), std::string::npos);
  EXPECT_NE(line(13).find("PATH NOT FOUND!"), std::string::npos);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);
  EXPECT_EQ(outputFiles().ansi, "old display\r\n");
}

TEST_F(GenerateUnderTheTrap, TheErrorWindowNamesTheMissingPathCutToFit) {
  ansiPath = "NO_SUCH_FOLDER\\FOR_WEEKLY_NEWS\\BULL.ANS";
  generateIntoAMissingDirectory();
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  const std::vector<std::string> window = {
      "┌──────────────────────────────────────┐", "│      ERROR  --  ERROR  --  ERROR     │",
      "│                                      │", "│            PATH NOT FOUND!           │",
      "│ ...H_FOLDER/FOR_WEEKLY_NEWS/BULL.ANS │", "│      Press ESCAPE to recover...      │",
      "└──────────────────────────────────────┘",
  };
  for (int row = 10; row <= 16; ++row) {
    EXPECT_EQ(harness.text(row, 20, 40), window[static_cast<std::size_t>(row - 10)]) << "row " << row;
  }
  EXPECT_EQ(harness.attr(14, 22), AttributeFor(15, 4));
}

TEST_F(GenerateUnderTheTrap, AfterRecoveryANewGenerationRuns) {
  const int descriptors = OpenDescriptorCount();
  generateIntoAMissingDirectory();
  keys({keys::Esc});  // leaves the error window: the restart
  type("xx");
  keys({keys::Right, keys::Right, keys::Right, keys::Right, keys::Enter});
  keys({keys::Enter, keys::Enter, keys::Enter});  // search path and mask kept
  pick(1);
  keys({keys::CtrlEnd});
  type("OUT\\BULL.ANS");
  keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
  pick(5);
  pick(1);
  pick(2);
  EXPECT_THROW(runPlacardo(), ScriptExhausted);  // back at the main menu's bar
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(CurrentMenuItem(), 5);
  EXPECT_EQ(outputFiles().ansi.rfind("\x1b[2J\r\n", 0), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
}
