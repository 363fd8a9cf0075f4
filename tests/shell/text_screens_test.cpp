#include "shell/text_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/failure.h"
#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/placardo_run.h"
#include "shell_fixture.h"
#include "support/saved_environment.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

using TextScreens = ShellTest;

const std::string kDefaultBannerFile = "Hot Off The Keyboard!\r\n> Placardo <\r\n";

// A clock that notes what the screen shows while the program sleeps.
class WatchingClock : public ManualClock {
 public:
  void sleepMilliseconds(int milliseconds) override {
    seenDuringSleep = TheScreen().rowText(6);
    ManualClock::sleepMilliseconds(milliseconds);
  }
  std::string seenDuringSleep;
};

TEST_F(TextScreens, BannerIsWrittenWithTheFooter) {
  type("News Flash!");
  keys({keys::Enter});
  bannerScreen();
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "News Flash!\r\n> Placardo <\r\n");
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(TextScreens, BannerWindowAndEmptyField) {
  EXPECT_THROW(bannerScreen(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_banner_window"));
  EXPECT_EQ(harness.bytes(6, 15, 40), std::string(40, '\xb0'));  // no default offered
  EXPECT_EQ(harness.attr(5, 5), AttributeFor(15, 1));
}

TEST_F(TextScreens, InvalidBannerShowsTheMessageForThreeSeconds) {
  struct Case {
    std::vector<KeyCode> first;
  };
  const std::vector<Case> cases = {{{" ", "a", "b", keys::Enter}}, {{keys::Enter}}, {{"x", keys::Esc}}};
  for (const Case& c : cases) {
    WatchingClock clock;
    {
      const ScopedInstall watching(clock);
      for (const KeyCode& key : c.first) harness.keys({key});
      EXPECT_THROW(bannerScreen(), ScriptExhausted);  // waits in the new, empty entry
    }
    EXPECT_EQ(clock.sleptMilliseconds(), 3000);
    EXPECT_NE(clock.seenDuringSleep.find("Banner can't be empty or begin with a space!"), std::string::npos);
    EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);
    EXPECT_EQ(harness.bytes(6, 15, 40), std::string(40, '\xb0'));
    EXPECT_EQ(dir.read("PLACARDO.CFN"), kDefaultBannerFile);
    EXPECT_EQ(TheSettings().banner, "Hot Off The Keyboard!");
    EmptyWindowStack();
  }
}

TEST_F(TextScreens, BannerEntryStartsAgainUntilValid) {
  keys({keys::Esc});
  type(" lead");
  keys({keys::Enter});
  type("Fine");
  keys({keys::Enter});
  bannerScreen();
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "Fine\r\n> Placardo <\r\n");
  EXPECT_EQ(harness.clock().sleptMilliseconds(), 6000);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(TextScreens, FooterIsStoredAsTyped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" ", " "}, {"", ""}, {"See you online", "See you online"}};
  for (const auto& [typed, stored] : cases) {
    type(typed);
    keys({keys::Enter});
    footerScreen();
    EXPECT_EQ(dir.read("PLACARDO.CFN"), "Hot Off The Keyboard!\r\n" + stored + "\r\n") << typed;
  }
}

TEST_F(TextScreens, FooterWindowTitles) {
  EXPECT_THROW(footerScreen(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_footer_window"));
}

TEST_F(TextScreens, BannerFileMissingIsRecreated) {
  std::filesystem::remove(dir.path() / "PLACARDO.CFN");
  TheSettings().banner = "In memory only";
  EXPECT_THROW(bannerScreen(), SettingsRecreated);
  EXPECT_EQ(dir.read("PLACARDO.CFN"), kDefaultBannerFile);
}

// The editor is a small script that notes the arguments it was given. The
// programs found on PATH are only those of the folder bin, which holds sh:
// no editor of the machine can stand in unasked.
class BulletinCommand : public ShellTest {
 protected:
  BulletinCommand() {
    unsetenv("COMSPEC");
    setenv("SHELL", "/bin/sh", 1);
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    std::filesystem::create_directory(dir.path() / "bin");
    std::filesystem::create_symlink("/bin/sh", dir.path() / "bin" / "sh");
    setenv("PATH", (dir.path() / "bin").c_str(), 1);
    dir.write("edit.sh", "printf '%s|' \"$@\" > args.txt\n");
    TheSettings().editorCommand = "sh edit.sh";
  }

  // An executable script at `name` that notes its arguments in args.txt,
  // after its own name.
  void writeEditorScript(const std::string& name) const {
    dir.write(name, "#!/bin/sh\nprintf '%s|' \"" + name + "\" \"$@\" > args.txt\n");
    std::filesystem::permissions(dir.path() / name, std::filesystem::perms::owner_all);
  }

  SavedEnvironment environment{"COMSPEC", "SHELL", "VISUAL", "EDITOR", "PATH"};
};

TEST_F(BulletinCommand, RunsTheEditorOnTheUpperCasedPath) {
  type("news.txt");
  keys({keys::Enter, keys::Enter});  // path, then "N" to generating now
  bulletinCommand();
  EXPECT_EQ(dir.read("args.txt"), "NEWS.TXT|");
  EXPECT_EQ(BulletinFile(), "NEWS.TXT");
  EXPECT_EQ(harness.backend().suspends(), 1);
  EXPECT_EQ(harness.backend().resumes(), 1);
  EXPECT_EQ(OpenWindowCount(), 0);
  // The main screen was drawn again after the editor.
  EXPECT_TRUE(ScreenMatchesFile("placardo_main_screen_after_editor"));
}

TEST_F(BulletinCommand, TheEditorGetsAnExistingFileInItsOwnSpelling) {
  std::filesystem::create_directory(dir.path() / "text");
  dir.write("text/News.txt", "hello\r\n");
  type("text\\news.txt");
  keys({keys::Enter, keys::Enter});
  bulletinCommand();
  EXPECT_EQ(dir.read("args.txt"), "text/News.txt|");
  EXPECT_EQ(BulletinFile(), "TEXT\\NEWS.TXT");
}

TEST_F(BulletinCommand, AskAfterTheEditor) {
  type("news.txt");
  keys({keys::Enter});
  EXPECT_THROW(bulletinCommand(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_generate_now_question"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);
}

TEST_F(BulletinCommand, EmptyPathStartsNothing) {
  const std::vector<std::vector<KeyCode>> ways = {{keys::Esc}, {keys::Enter}, {" ", keys::Enter}};
  for (const auto& way : ways) {
    for (const KeyCode& key : way) harness.keys({key});
    bulletinCommand();
    EXPECT_EQ(harness.backend().suspends(), 0);
    EXPECT_FALSE(dir.exists("args.txt"));
    EXPECT_EQ(OpenWindowCount(), 0);
  }
}

TEST_F(BulletinCommand, EditorThatCannotStartIsAFailure) {
  // No editor is found, neither the configured one nor one to stand in (none
  // of the machine is on PATH): nothing is started. An empty command line
  // must not run the bulletin file itself, even when that file is a program.
  std::filesystem::create_directory(dir.path() / "text");
  dir.write("text/NEWS.TXT", "#!/bin/sh\necho ran > ran.txt\n");
  std::filesystem::permissions(dir.path() / "text/NEWS.TXT", std::filesystem::perms::owner_all);
  const struct {
    std::string editor;
    int interpreterRuns;
    std::string named;  // the program the failure names
  } editors[] = {{"no-such-editor-here -w", 0, "no-such-editor-here"}, {"", 0, ""}, {"   ", 0, ""}};
  for (const auto& [editor, interpreterRuns, named] : editors) {
    Harness h;
    TheSettings().editorCommand = editor;
    h.type("text\\news.txt");
    h.keys({keys::Enter});
    try {
      bulletinCommand();
      FAIL() << "no failure for '" << editor << "'";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 53) << editor;
      EXPECT_EQ(failure.path(), named) << editor;
    }
    EXPECT_EQ(h.backend().suspends(), interpreterRuns) << editor;
    EXPECT_EQ(h.backend().resumes(), h.backend().suspends());
    EXPECT_FALSE(dir.exists("ran.txt")) << editor;
  }
}

TEST_F(BulletinCommand, AnEditorThatIsNotThereGivesWayToTheOperatorsOwn) {
  writeEditorScript("editor-script");
  writeEditorScript("visual-script");
  writeEditorScript("bin/nano");
  writeEditorScript("bin/vi");
  const struct {
    const char* name;
    const char* configured;
    const char* visual;  // nullptr: not set
    const char* editor;
    std::string args;
    std::string note;  // row 24 after the editor
  } cases[] = {
      {"EDITOR", "VIXOEDIT.EXE /E", nullptr, "editor-script", "editor-script|NEWS.TXT|",
       "VIXOEDIT.EXE not found, started editor-script"},
      {"EDITOR as a path with arguments", "VIXOEDIT.EXE /E", nullptr, "./editor-script -w",
       "editor-script|-w|NEWS.TXT|", "VIXOEDIT.EXE not found, started ./editor-script -w"},
      {"VISUAL before EDITOR", "VIXOEDIT.EXE /E", "visual-script  +1", "editor-script",
       "visual-script|+1|NEWS.TXT|", "VIXOEDIT.EXE not found, started visual-script  +1"},
      {"VISUAL missing as well", "VIXOEDIT.EXE /E", "no-such-visual", "editor-script",
       "editor-script|NEWS.TXT|", "VIXOEDIT.EXE not found, started editor-script"},
      {"nano when nothing is set", "'VIXOEDIT.EXE' /E", nullptr, nullptr, "bin/nano|NEWS.TXT|",
       "VIXOEDIT.EXE not found, started nano"},
      {"no editor configured", "", nullptr, nullptr, "bin/nano|NEWS.TXT|",
       "No editor configured, started nano"},
      {"a configured editor that is there", "sh edit.sh", "visual-script", nullptr, "NEWS.TXT|", ""},
  };
  const std::string pathWithScripts = (dir.path() / "bin").string() + ":" + dir.path().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    setenv("PATH", pathWithScripts.c_str(), 1);
    if (c.visual) {
      setenv("VISUAL", c.visual, 1);
    } else {
      unsetenv("VISUAL");
    }
    if (c.editor) {
      setenv("EDITOR", c.editor, 1);
    } else {
      unsetenv("EDITOR");
    }
    dir.write("PLEDITOR.CFG", std::string(c.configured) + "\r\n");
    loadSettings();
    h.type("news.txt");
    h.keys({keys::Enter});
    EXPECT_THROW(bulletinCommand(), ScriptExhausted);  // waits at "Generate Bulletin Now?"
    EXPECT_EQ(dir.read("args.txt"), c.args);
    EXPECT_EQ(h.text(24, 1, 80), c.note + std::string(80 - c.note.size(), ' '));
    EXPECT_EQ(h.attr(24, 1), AttributeFor(c.note.empty() ? 15 : 14, 1));
    EXPECT_TRUE(h.text(6, 1, 80).find("Generate Bulletin Now? [Y/N]: N") != std::string::npos);
    EXPECT_EQ(dir.read("PLEDITOR.CFG"), std::string(c.configured) + "\r\n");
    EmptyWindowStack();
    std::filesystem::remove(dir.path() / "args.txt");
  }
}

TEST_F(BulletinCommand, EditorExitStatusIsItsOwnBusiness) {
  TheSettings().editorCommand = "sh -c 'exit 3'";
  type("news.txt");
  keys({keys::Enter, keys::Enter});
  bulletinCommand();
  EXPECT_EQ(OpenWindowCount(), 0);
}

}  // namespace
