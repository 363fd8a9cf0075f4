// `placardo generate` in pipelines and cron jobs: the bulletin text from
// standard input, a display to standard output or to nowhere, a new folder
// set up from the command line, and what it tells on stderr (nothing with
// --quiet but failures).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_placardo.h"
#include "support/child_run.h"
#include "support/harness.h"
#include "support/pseudo_terminal.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// A news text with a character beyond ASCII (so the UTF-8 reading is
// decided), a tab and a line too long for any style.
const std::string kNews =
    "Caf\xC3\xA9 opens at 8\r\n\tLunch \xE2\x94\x80 noon\r\n" + std::string(90, 'x') + "\r\n";

// The settings of a BBS whose display files are OUT/BULL.* (made by the
// config command itself).
void SetUpBbs(const fs::path& folder) {
  fs::create_directories(folder / "OUT");
  const CommandRun run = RunScript(
      "placardo config --ansi OUT/BULL.ANS --mono OUT/BULL.MON --text OUT/BULL.TXT --bbs-name 'Night Owl'",
      folder);
  ASSERT_EQ(run.status, 0) << run.err;
}

}  // namespace

TEST(Pipeline, StandardInputAndOutputGiveTheBytesOfFiles) {
  TempDir dir{TempPlace::Memory};
  SetUpBbs(dir.path());
  dir.write("NEWS.TXT", kNews);
  const CommandRun files = RunScript(
      "placardo generate -q --style herald --title double --ansi A.ANS --mono A.MON --text A.TXT NEWS.TXT",
      dir.path());
  ASSERT_EQ(files.status, 0) << files.err;
  struct Case {
    std::string options;  // where the variants go
    std::string toStandardOutput;
  };
  const Case cases[] = {
      {"--ansi - --mono B.MON --text B.TXT", "A.ANS"},
      {"--ansi B.ANS --mono - --text B.TXT", "A.MON"},
      {"--ansi B.ANS --mono B.MON --text -", "A.TXT"},
      {"--ansi /dev/stdout --mono B.MON --text B.TXT", "A.ANS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    for (const char* name : {"B.ANS", "B.MON", "B.TXT"}) fs::remove(dir.path() / name);
    const CommandRun piped = RunScript(
        "cat NEWS.TXT | placardo generate -q --style herald --title double " + c.options + " - | cat",
        dir.path());
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, dir.read(c.toStandardOutput));
    for (const std::string variant : {"ANS", "MON", "TXT"}) {
      if (c.toStandardOutput == "A." + variant) {
        EXPECT_FALSE(fs::exists(dir.path() / ("B." + variant)));
      } else {
        EXPECT_EQ(dir.read("B." + variant), dir.read("A." + variant));
      }
    }
  }
  // The bulletin text as the shell's standard input, read as a file.
  const CommandRun redirected = RunScript(
      "placardo generate -q --style herald --title double --ansi - --mono none --text none - < NEWS.TXT",
      dir.path());
  EXPECT_EQ(redirected.out, dir.read("A.ANS"));
}

TEST(Pipeline, NoneLeavesTheFileAsItWas) {
  TempDir dir{TempPlace::Memory};
  SetUpBbs(dir.path());
  dir.write("NEWS.TXT", "News\r\n");
  for (const char* name : {"OUT/BULL.ANS", "OUT/BULL.MON", "OUT/BULL.TXT"}) dir.write(name, "last week\r\n");
  const CommandRun run =
      RunScript("placardo generate --style 4 --mono none --text NONE NEWS.TXT", dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.read("OUT/BULL.MON"), "last week\r\n");
  EXPECT_EQ(dir.read("OUT/BULL.TXT"), "last week\r\n");
  EXPECT_NE(dir.read("OUT/BULL.ANS").find("News"), std::string::npos);
}

TEST(Pipeline, TheTerminalTheProgramRunsOnIsRefusedAnotherIsWritten) {
  // Run on a terminal as a user's shell runs it: the display would garble
  // that screen, whichever way it is named; a serial line or another
  // session's terminal is a device to write like any other.
  TempDir dir{TempPlace::Memory};
  SetUpBbs(dir.path());
  dir.write("NEWS.TXT", "News of the week\r\n");
  PseudoTerminal own;
  PseudoTerminal other;
  const std::string program = e2e::BuiltProgram("placardo").string();
  for (const std::string& ansi : {std::string("/dev/tty"), own.terminalPath(), std::string("-"),
                                  std::string("/dev/stderr"), other.terminalPath()}) {
    SCOPED_TRACE(ansi);
    const bool refused = ansi != other.terminalPath();
    const pid_t child = own.startProgram(
        {program, "generate", "--style", "1", "--ansi", ansi, "--mono", "none", "--text", "none", "NEWS.TXT"},
        {}, dir.path().string());
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitForChildEnd(child, 10000).status, refused ? 1 : 0);
    const std::string onOwn = own.takeOutput();
    EXPECT_EQ(onOwn.find("News of the week"), std::string::npos);
    EXPECT_EQ(onOwn.find("PATH / FILE ACCESS ERROR!") != std::string::npos, refused) << onOwn;
    EXPECT_EQ(other.takeOutput(1000).find("News of the week") != std::string::npos, !refused);
  }
}

TEST(Pipeline, ACronJobSetsUpANewFolderAndMakesTheDisplay) {
  // No terminal, no standard input, an environment of PATH alone: the config
  // line makes a new folder ready, the generation writes the display.
  TempDir dir{TempPlace::Memory};
  fs::create_directories(dir.path() / "BBS" / "BULL");
  dir.write("BBS/WEEKLY.TXT", kNews);
  const std::string program = e2e::ShellQuoted(e2e::BuiltProgram("placardo").string());
  const std::string job = "cd BBS && " + program +
                          " config --ansi BULL/BULL1.BBS --mono BULL/BULL1.MON --text BULL/BULL1.TXT && " +
                          program + " generate -q --style double WEEKLY.TXT";
  const CommandRun run = RunScript(
      "exec env -i PATH=/usr/bin:/bin sh -c " + e2e::ShellQuoted(job) + " 0<&- >OUTPUT 2>ERRORS", dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.read("ERRORS"), "");
  EXPECT_EQ(dir.read("OUTPUT"), "");
  for (const char* name : {"BBS/BULL/BULL1.BBS", "BBS/BULL/BULL1.MON", "BBS/BULL/BULL1.TXT"}) {
    EXPECT_NE(dir.read(name).find("opens at 8"), std::string::npos) << name;
  }
}

TEST(Pipeline, TheFirstRunSaysWhichCommandSetsTheDisplayPaths) {
  TempDir dir{TempPlace::Memory};
  fs::create_directories(dir.path() / "NEW");
  dir.write("NEWS.TXT", "News\r\n");
  const CommandRun here = RunScript("placardo generate --style 2 NEWS.TXT", dir.path());
  EXPECT_EQ(here.status, 1);
  EXPECT_EQ(here.err,
            "placardo: /WC30/BULL/BULL#.MON: PATH NOT FOUND!\n"
            "placardo: set the display paths with: placardo config --ansi FILE --mono FILE --text FILE\n");
  const CommandRun there =
      RunScript("placardo --dir NEW generate --style 2 --ansi OUT.ANS NEWS.TXT", dir.path());
  EXPECT_EQ(there.status, 1);
  EXPECT_EQ(there.err,
            "placardo: /WC30/BULL/BULL#.MON: PATH NOT FOUND!\n"
            "placardo: set the display paths with: placardo --dir NEW config --ansi FILE --mono FILE --text "
            "FILE\n");
  // A path of one's own in a folder that does not exist is no first run.
  const CommandRun own = RunScript(
      "placardo generate --style 2 --ansi NOWHERE/A.ANS --mono NOWHERE/A.MON --text NOWHERE/A.TXT NEWS.TXT",
      dir.path());
  EXPECT_EQ(own.err, "placardo: NOWHERE/A.MON: PATH NOT FOUND!\n");
}

TEST(Pipeline, AnExternalStyleNamesTheFilesItLeavesAndQuietTellsOnlyFailures) {
  TempDir dir{TempPlace::Memory};
  SetUpBbs(dir.path());
  dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n");
  dir.write("NEWS.TXT", kNews + "\x1b[2Jclear\r\n");
  const std::string cutAndLeftOut =
      "placardo: NEWS.TXT: line 3 cut, 13 characters lost (--wrap wraps long lines instead)\n"
      "placardo: NEWS.TXT: escape sequences other than colours left out (first on line 4)\n";
  struct Case {
    std::string script;
    std::string err;
  };
  const Case cases[] = {
      // No MONO or TEXT file yet: nothing stale to tell of.
      {"placardo generate --style ONE.STY NEWS.TXT", cutAndLeftOut},
      {"placardo generate --style 1 NEWS.TXT > /dev/null && placardo generate --style ONE.STY NEWS.TXT",
       "placardo: NEWS.TXT: line 3 cut, 11 characters lost (--wrap wraps long lines instead)\n"
       "placardo: NEWS.TXT: escape sequences other than colours left out (first on line 4)\n" +
           cutAndLeftOut +
           "placardo: note: an external style writes the ANSI file only; OUT/BULL.MON and OUT/BULL.TXT are "
           "left "
           "as they were\n"},
      {"placardo generate --style ONE.STY --text none NEWS.TXT",
       cutAndLeftOut +
           "placardo: note: an external style writes the ANSI file only; OUT/BULL.MON is left as it was\n"},
      {"placardo generate --quiet --style ONE.STY NEWS.TXT", ""},
      {"placardo generate -q --style 1 NEWS.TXT", ""},
      {"placardo generate -q --style 1 --ansi NOWHERE/X.ANS NEWS.TXT",
       "placardo: NOWHERE/X.ANS: PATH NOT FOUND!\n"},
      // The file the style writes is not left, and one file left is told once.
      {"placardo generate --style ONE.STY --ansi OUT/BULL.ANS --mono OUT/BULL.ANS --text OUT/BULL.ANS "
       "NEWS.TXT",
       cutAndLeftOut},
      {"placardo generate --style ONE.STY --mono OUT/BULL.TXT --text OUT/BULL.TXT NEWS.TXT",
       cutAndLeftOut +
           "placardo: note: an external style writes the ANSI file only; OUT/BULL.TXT is left as it was\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunScript(c.script, dir.path());
    EXPECT_EQ(run.err, c.err) << c.script;
  }
}
