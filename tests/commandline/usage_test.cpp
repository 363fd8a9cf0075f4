// placardo's command line before any work: help, version and usage errors,
// which never start the full-screen program and never touch a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_placardo.h"
#include "support/harness.h"

namespace {

std::string repeated(const std::string& text, int times) {
  std::string whole;
  for (int i = 0; i < times; ++i) whole += text;
  return whole;
}

}  // namespace

TEST(PlacardoUsage, MisfitLinesAreRefusedWithStatusTwoAndTheDirectoryStaysEmpty) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--dir"}, "option '--dir' needs a value"},
      {{"--dir="}, "option '--dir' needs a directory name"},
      {{"frobnicate"}, "unknown command 'frobnicate' (generate, show, config or journal)"},
      {{"-x"}, "unknown option '-x'"},
      {{"generate", "IN.TXT"}, "generate needs --style"},
      {{"generate", "--style", "3"}, "generate needs the bulletin text file"},
      {{"generate", "--style", "3", "A.TXT", "B.TXT"},
       "generate takes one bulletin text file, not 'B.TXT' as well"},
      {{"generate", "--style", "15", "IN.TXT"},
       "unknown style '15' (a number 1-14, a style name such as 'block', a file NAME.STY or a NAME of the "
       "external-style list)"},
      {{"generate", "--style", "glow", "IN.TXT"},
       "unknown style 'glow' (a number 1-14, a style name such as 'block', a file NAME.STY or a NAME of the "
       "external-style list)"},
      {{"generate", "--style", "1", "--title", "7", "IN.TXT"},
       "unknown title frame '7' (1-6, flare, single, double, thick, shade, arrowhead or none)"},
      {{"generate", "--style", "1", "--add=yes", "IN.TXT"}, "option '--add' takes no value"},
      {{"generate", "--style", "1", "--t", "x", "IN.TXT"}, "ambiguous option '--t' (--text, --title)"},
      {{"generate", "--style", "1", "--colour", "red", "IN.TXT"}, "unknown option '--colour'"},
      {{"generate", "--style", "1", "--banner=", "IN.TXT"},
       "the banner can't be empty or begin with a space"},
      {{"generate", "--style", "1", "--banner", " News", "IN.TXT"},
       "the banner can't be empty or begin with a space"},
      {{"generate", "--style", "1", "--banner", std::string(41, 'x'), "IN.TXT"},
       "option '--banner' takes at most 40 characters"},
      {{"generate", "--style", "1", "--footer", std::string(41, 'x'), "IN.TXT"},
       "option '--footer' takes at most 40 characters"},
      {{"generate", "--style", "1", "--footer", "\x1b[5mNews", "IN.TXT"},
       "option '--footer' takes no control characters"},
      {{"generate", "--style", "1", "--mono=", "IN.TXT"}, "option '--mono' needs a path"},
      {{"generate", "--style", "1", "--codes", "pipe,mystic", "IN.TXT"},
       "unknown code formats 'pipe,mystic' (ansi, pipe, ctrl-a and pcboard separated by commas, or none)"},
      {{"generate", "--style", "1", "--codes", "none,pipe", "IN.TXT"},
       "unknown code formats 'none,pipe' (ansi, pipe, ctrl-a and pcboard separated by commas, or none)"},
      {{"generate", "--style", "1", "--codes=", "IN.TXT"},
       "unknown code formats '' (ansi, pipe, ctrl-a and pcboard separated by commas, or none)"},
      {{"generate", "--style", "1", "--wrap=yes", "IN.TXT"}, "option '--wrap' takes no value"},
      {{"generate", "--style", "1", "--ansi", "-", "--text=-", "IN.TXT"},
       "only one display file can go to standard output ('-')"},
      {{"generate", "--style", "1", "--add", "--mono", "-", "IN.TXT"},
       "an added display goes to its file, not to standard output ('-')"},
      {{"generate", "--style", "1", "-q=1", "IN.TXT"}, "unknown option '-q=1'"},
      {{"generate", "--style", "1", "--board=", "IN.TXT"}, "option '--board' needs a path"},
      {{"generate", "--style", "1", "--board", "B.MSG", "--board-codes", "wwiv", "IN.TXT"},
       "unknown board codes 'wwiv' (ctrl-a, pipe or pcboard)"},
      {{"generate", "--style", "1", "--board-codes", "pipe", "IN.TXT"}, "option '--board-codes' needs '--board'"},
      {{"generate", "--style", "1", "--ansi", "-", "--board", "-", "IN.TXT"},
       "only one display file can go to standard output ('-')"},
      // config: every value a screen would not take.
      {{"config", "--bbs-name", std::string(46, 'x')}, "option '--bbs-name' takes at most 45 characters"},
      {{"config", "--sysop", std::string(26, 'x')}, "option '--sysop' takes at most 25 characters"},
      {{"config", "--ansi", std::string(41, 'x')}, "option '--ansi' takes at most 40 characters"},
      {{"config", "--text", "OUT/" + repeated("\xC3\xA9", 37)},
       "option '--text' takes at most 40 characters"},
      {{"config", "--editor", std::string(41, 'x')}, "option '--editor' takes at most 40 characters"},
      {{"config", "--banner", " News"}, "the banner can't be empty or begin with a space"},
      {{"config", "--banner="}, "the banner can't be empty or begin with a space"},
      {{"config", "--footer", std::string(41, 'x')}, "option '--footer' takes at most 40 characters"},
      {{"config", "--sysop", "Sam\tSysop"}, "option '--sysop' takes no control characters"},
      {{"config", "--mono="}, "option '--mono' needs a path"},
      {{"config", "--ansi", "-"}, "option '--ansi' takes a file to keep; '-' is for one generate only"},
      {{"config", "--text", "None"}, "option '--text' takes a file to keep; 'None' is for one generate only"},
      {{"config", "--frame-colour", "purple"},
       "unknown colour 'purple' for '--frame-colour' (a colour of the pickers such as 'yellow bold on "
       "blue', or 'default')"},
      {{"config", "--name-colour", "white bold on grey"},
       "unknown colour 'white bold on grey' for '--name-colour' (a colour of the pickers such as 'yellow "
       "bold on "
       "blue', or 'default')"},
      {{"config", "--banner-colour", "yellow normal"},
       "unknown colour 'yellow normal' for '--banner-colour' (a colour of the pickers such as 'yellow bold "
       "on "
       "blue', or 'default')"},
      {{"config", "--style-add", "NINECHARS"},
       "option '--style-add' takes a name of at most 8 characters (without .STY)"},
      {{"config", "--style-remove", "NINECHARS.sty"},
       "option '--style-remove' takes a name of at most 8 characters (without .STY)"},
      {{"config", "--style-add="}, "option '--style-add' needs a style name"},
      {{"config", "--style", "GLOW"},
       "ambiguous option '--style' (--style-add, --style-remove, --style-1 ... --style-20)"},
      {{"config", "OUT.ANS"}, "config takes options only, not 'OUT.ANS'"},
      {{"show"}, "show needs at least one display file"},
      {{"--dir", "X", "show", "A.ANS"}, "show takes no --dir: its files are named from here"},
      {{"show", "--ansi", "A.ANS"}, "unknown option '--ansi'"},
      {{"show", "--html"}, "show needs at least one display file"},
      {{"show", "--png"}, "option '--png' needs a value"},
      {{"show", "--png=", "A.ANS"}, "option '--png' needs a path"},
      {{"show", "--html", "--png", "X.PNG", "A.ANS"}, "show writes --html or --png, not both"},
      {{"show", "--png", "X.PNG", "A.ANS", "B.ANS"},
       "show --png takes one display file, not 'B.ANS' as well"},
      // Names with control bytes, shown: the terminal is not cleared.
      {{"generate", "--style", "\x1b[2J\x1b]0;PWNED\x07", "IN.TXT"},
       "unknown style '\\x1b[2J\\x1b]0;PWNED\\x07' (a number 1-14, a style name such as 'block', a file "
       "NAME.STY or a NAME of the external-style list)"},
      {{"generate", "--style", "1", "--ansi", "none", "--mono", "NONE", "--text", "none", "IN.TXT"},
       "every display path is 'none': nothing to write"},
      {{"generate", "--style", "MYSTAR.STY", "--ansi", "none", "IN.TXT"},
       "an external style writes the ANSI file only, and '--ansi none' leaves it: nothing to write"},
      {{"generate", "--style", "1", "A.TXT", "B\nplacardo: all is well"},
       "generate takes one bulletin text file, not 'B\\nplacardo: all is well' as well"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const CommandRun run = RunInProcess(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err, "placardo: " + c.message + "; try 'placardo --help'\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(FolderEntries(dir.path()).empty()) << c.message;
  }
}

TEST(PlacardoUsage, HelpAndVersionNeedNoTerminalAndCreateNoSettings) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const Case cases[] = {
      {{"--help"}, "Usage: placardo [--dir DIR]"},
      {{"-h"}, "Usage: placardo [--dir DIR]"},
      {{"--he"}, "Usage: placardo [--dir DIR]"},
      {{"--dir", "NOWHERE", "--help"}, "Usage: placardo [--dir DIR]"},
      {{"generate", "--help"}, "Usage: placardo [--dir DIR]"},
      {{"show", "--help"}, "Usage: placardo [--dir DIR]"},
      {{"--version"}, "placardo 2.2"},
      {{"-V"}, "placardo 2.2"},
      {{"--version", "generate", "--bogus"}, "placardo 2.2"},
      {{"generate", "-h"}, "Usage: placardo [--dir DIR]"},
      {{"config", "--help"}, "Usage: placardo [--dir DIR]"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunBuilt("placardo", c.args, dir.path());
    EXPECT_EQ(run.status, 0) << c.args.front();
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << c.args.front();
    EXPECT_EQ(run.err, "") << c.args.front();
  }
  const CommandRun help = RunBuilt("placardo", {"--help"}, dir.path());
  for (const char* form : {"generate --style STYLE [OPTIONS] TEXTFILE", "show FILE...", "--html",
                           "--png OUT.PNG", "--title TITLE", "--add", "--banner TEXT", "--footer TEXT",
                           "--ansi PATH", "--mono PATH", "--text PATH", "comp. paper", "Exit status",
                           "config [OPTIONS]", "--quiet", "--bulletin-colour", "--style-add NAME"}) {
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
  }
  // Without a terminal, the full-screen program refuses to start, and even
  // then leaves the folder as it was.
  const CommandRun bare = RunBuilt("placardo", {}, dir.path());
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.err, "placardo: must be started on a terminal\n");
  const CommandRun usage = RunBuilt("placardo", {"generate", "--style", "1"}, dir.path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "placardo: generate needs the bulletin text file; try 'placardo --help'\n");
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST(PlacardoUsage, AMissingDirectoryIsAFailureNamingIt) {
  TempDir dir;
  dir.write("PLAIN", "");
  const CommandRun missing = RunInProcess({"--dir", "NOWHERE"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "placardo: NOWHERE: PATH NOT FOUND!\n");
  const CommandRun file = RunInProcess({"--dir=PLAIN", "generate", "--style", "1", "IN.TXT"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, "placardo: PLAIN: PATH NOT FOUND!\n");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"PLAIN"});
}

TEST(BorduroUsage, HelpVersionAndMisfitsNeedNoTerminal) {
  TempDir dir;
  const CommandRun help = RunBuilt("borduro", {"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "Usage: borduro [--dir DIR] [STYLE]");
  for (const char* option : {"--version", "-V"}) {
    const CommandRun version = RunBuilt("borduro", {option}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "borduro 1.0\n");
  }
  EXPECT_EQ(RunBuilt("borduro", {"-h"}, dir.path()).out, help.out);
  const CommandRun misfit = RunBuilt("borduro", {"--frames=3"}, dir.path());
  EXPECT_EQ(misfit.status, 2);
  EXPECT_EQ(misfit.err, "borduro: unknown option '--frames'; try 'borduro --help'\n");
  const CommandRun missing = RunBuilt("borduro", {"glow"}, dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "borduro: glow.STY: FILE NOT FOUND!\n");
  EXPECT_TRUE(FolderEntries(dir.path()).empty());
}
