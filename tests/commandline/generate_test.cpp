// `placardo generate` as scripts and cron jobs use it: where its paths are
// taken from, what a failure reports and leaves behind, cut lines.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/process/failure.h"
#include "platform/process/unique_fd.h"
#include "platform/terminal/runtime.h"
#include "run_placardo.h"
#include "shell/command_line_start.h"
#include "support/child_run.h"
#include "support/harness.h"
#include "support/headless_backend.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// The third line has 80 characters where a row of the Single display holds 75, so a successful run
// in that style reports a cut; tests that expect an empty error output use a shorter text.
const std::string kText = "First line\r\nSecond line\r\n" + std::string(80, 'x') + "\r\n";

// The first number is padded to 12 columns, so "15" and "1" give a space, "15", ten spaces, a
// space, "1", a space and the line end. A first number longer than 12 characters would wrap the
// unsigned subtraction and make the string constructor throw.
std::string numberLine(const std::string& fg, const std::string& bg) {
  return " " + fg + std::string(12 - fg.size(), ' ') + " " + bg + " \r\n";
}

// All five settings files of a BBS in `folder` ("" for the directory
// itself), its display files in OUT below it.
void writeSettings(const TempDir& dir, const std::string& folder, const std::string& banner = "News") {
  // The prefix is empty or ends in a slash, so the same concatenations below serve the directory
  // itself and a folder in it.
  const std::string at = folder.empty() ? "" : folder + "/";
  if (!folder.empty()) fs::create_directories(dir.path() / folder);
  // Line order is the file's format: BBS name, sysop, then the ANSI, MONO and TEXT paths. The OUT
  // folder they point into is not made here, so a test that expects displays to be written creates
  // it first.
  dir.write(at + "PLACARDO.CFG",
            "Night Owl BBS\r\nSysop\r\nOUT\\BULL.ANS\r\nOUT\\BULL.MON\r\nOUT\\BULL.TXT\r\n");
  std::string styles;
  // Twenty slots, all free; a test that needs a listed style overwrites the file afterwards.
  for (int i = 0; i < 20; ++i) styles += "\"<NULL>\"\r\n";
  dir.write(at + "PLSTYLE.CFG", styles);
  dir.write(at + "PLEDITOR.CFG", "nano\r\n");
  dir.write(at + "PLACARDO.CFN", banner + "\r\nBye\r\n");
  // The five colours stand twice, in one order: name, banner, bulletin, footer, frame. First come
  // the escape sequences, then the same colours as DOS numbers, which count differently: blue is
  // 44 in the sequence and 1 below, red is 41 and 4. A colour changed in one half must be changed
  // in the other.
  dir.write(at + "PLCOLOR.SET",
            "\x1b[1;37;44m\r\n\x1b[1;33;41m\r\n\x1b[1;33;40m\r\n\x1b[1;33;45m\r\n\x1b[1;37;42m\r\n" +
                numberLine("15", "1") + numberLine("14", "4") + numberLine("14", "0") +
                numberLine("14", "5") + numberLine("15", "2"));
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> everyFile(const TempDir& dir) {
  // Keyed by path, so comparing two of these maps finds a file that was added or removed as well
  // as one whose bytes changed.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    std::error_code error;  // a link that leads nowhere
    // The overload with an error code returns false for a link that cannot be resolved, where the
    // other one would throw on the circular link of the LOOP folder. FIFOs are skipped here too,
    // which matters because reading one without a writer would block the test.
    if (!entry.is_regular_file(error)) continue;
    // fs::relative resolves symbolic links, so a link to a file inside the folder gets the key of
    // its target and adds no entry of its own. Hard links keep their separate names.
    const std::string name = fs::relative(entry.path(), dir.path()).string();
    files[name] = dir.read(name);
  }
  return files;
}

// The Single display's MONO text rows for kText: "│ " line " │".
std::string singleMonoRow(const std::string& line) {
  std::string padded = line;
  // Sets the width to exactly 75 columns: shorter text is filled with blanks, longer text is cut
  // as the display cuts it. With the two borders and their blanks a row is 79 bytes before the
  // line end.
  padded.resize(75, ' ');
  return "\xB3 " + padded + " \xB3\r\n";
}

}  // namespace

// Runs each command line in a freshly built folder and compares the status, the exact message and
// a snapshot of every regular file taken before and after. Because the snapshot includes
// PLACARDO.CFN, the case with --banner also proves that a banner is not stored when the text turns
// out to be missing.
TEST(Generate, FailuresNameThePathAndLeaveEveryFileAsItWas) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each message repeats the path as it was typed or as the settings spell it, prefixed with the
  // --dir folder where it comes from there. Hence 'one.sty' is expected although the file is
  // ONE.STY, and the style check has to match files across case and both kinds of slash.
  const Case cases[] = {
      {{"--style", "1", "--ansi", "NOWHERE/X.ANS", "NEWS.TXT"}, "placardo: NOWHERE/X.ANS: PATH NOT FOUND!\n"},
      {{"--style", "1", "MISSING.TXT"}, "placardo: MISSING.TXT: FILE NOT FOUND!\n"},
      {{"--style", "1", "--banner", "Not stored", "MISSING.TXT"}, "placardo: MISSING.TXT: FILE NOT FOUND!\n"},
      {{"--style", "GONE.STY", "NEWS.TXT"}, "placardo: GONE.STY: FILE NOT FOUND!\n"},
      {{"--style", "SHORT.STY", "NEWS.TXT"}, "placardo: SHORT.STY: ends too early\n"},
      {{"--style", "5", "--mono", "/dev/full", "NEWS.TXT"}, "placardo: /dev/full: DISK FULL!\n"},
      {{"--style", "5", "--ansi", "NEWS.TXT", "NEWS.TXT"},
       "placardo: NEWS.TXT: PATH / FILE ACCESS ERROR! (is the text itself)\n"},
      // Nor over the settings or the style in use.
      {{"--style", "5", "--mono", "PLACARDO.CFG", "NEWS.TXT"},
       "placardo: PLACARDO.CFG: PATH / FILE ACCESS ERROR! (is a settings file)\n"},
      {{"--style", "ONE.STY", "--ansi", "one.sty", "NEWS.TXT"},
       "placardo: one.sty: PATH / FILE ACCESS ERROR! (is a style file)\n"},
      {{"--style", "styles/glow.sty", "--ansi", "STYLES\\GLOW.STY", "NEWS.TXT"},
       "placardo: STYLES\\GLOW.STY: PATH / FILE ACCESS ERROR! (is a style file)\n"},
      {{"--style", "5", "--dir", "NOWHERE", "NEWS.TXT"}, "placardo: NOWHERE: PATH NOT FOUND!\n"},
      {{"--style", "5", "--dir", "LONG", "NEWS.TXT"},
       "placardo: LONG/PLACARDO.CFN: banner longer than 74 characters\n"},
      {{"--style", "5", "--dir", "CUT", "NEWS.TXT"},
       "placardo: CUT/PLACARDO.CFG: ends too early\n" +
           SettingsRebuildHint(Failure(kReadPastEnd, "", "PLACARDO.CFG"), std::string("CUT"))},
      // A name with control bytes reaches the terminal or the cron mail
      // shown, not acted on: no new title, no cleared screen, no line of
      // its own.
      {{"--style", "5", "--dir", "ESC", "NEWS.TXT"},
       "placardo: ESC/\\x1b]0;PWNED\\x07\\x1b[2J/nowhere/X.MON: PATH NOT FOUND!\n"},
      {{"--style", "5", "--text", "NOWHERE/X.TXT\nplacardo: all is well", "NEWS.TXT"},
       "placardo: NOWHERE/X.TXT\\nplacardo: all is well: PATH NOT FOUND!\n"},
      // A FIFO as both the text and a display would wait for ever on
      // itself; it is refused before it is opened.
      {{"--style", "5", "--ansi", "NEWS.PIPE", "NEWS.PIPE"},
       "placardo: NEWS.PIPE: PATH / FILE ACCESS ERROR! (is the text itself)\n"},
      // Any style file of the list, not only the one in use.
      {{"--style", "5", "--dir", "LIST", "--ansi", "LIST/twin.sty", "NEWS.TXT"},
       "placardo: LIST/twin.sty: PATH / FILE ACCESS ERROR! (is a style file)\n"},
      // A folder as the text.
      {{"--style", "5", "OUT"}, "placardo: OUT: PATH / FILE ACCESS ERROR! (is a folder)\n"},
      // A settings file whose links lead round in a circle says so.
      {{"--style", "5", "--dir", "LOOP", "NEWS.TXT"}, "placardo: LOOP/PLACARDO.CFG: symbolic link loop\n"},
      // And so does one that is a folder.
      {{"--style", "5", "--dir", "FOLDER", "NEWS.TXT"},
       "placardo: FOLDER/PLACARDO.CFG: PATH / FILE ACCESS ERROR! (is a folder)\n"},
  };
  // The whole set of folders is rebuilt for each case, so whatever one case might leave behind
  // cannot decide the next. A new case can add its own folder here without disturbing the others,
  // as long as it does so before the snapshot.
  for (const Case& c : cases) {
    TempDir dir{TempPlace::Memory};
    writeSettings(dir, "");
    writeSettings(dir, "LONG", std::string(70, 'B'));
    writeSettings(dir, "CUT");
    // Two of the five lines, so the reader runs out where the ANSI path should be.
    dir.write("CUT/PLACARDO.CFG", "Night Owl BBS\r\nSysop\r\n");
    // Created relative to the working directory, which TempDir has set to its own folder. Nothing
    // ever writes to this pipe, so a program that opened it for reading before refusing it would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo("NEWS.PIPE", 0644), 0);
    writeSettings(dir, "LIST");
    // TWIN is in the second slot while the run uses built-in style 5, so the refusal can only come
    // from looking through the list and not from the style in use.
    dir.write("LIST/PLSTYLE.CFG", "\"GLOW\"\r\n\"TWIN\"\r\n");
    dir.write("LIST/TWIN.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"\"\r\n");
    writeSettings(dir, "LOOP");
    fs::remove(dir.path() / "LOOP/PLACARDO.CFG");
    // The link's target is its own name, resolved within LOOP, so following it leads back to
    // itself. The regular file has to be removed first because the name must be free.
    fs::create_symlink("PLACARDO.CFG", dir.path() / "LOOP/PLACARDO.CFG");
    writeSettings(dir, "FOLDER");
    fs::remove(dir.path() / "FOLDER/PLACARDO.CFG");
    fs::create_directory(dir.path() / "FOLDER/PLACARDO.CFG");
    writeSettings(dir, "ESC");
    // The control bytes sit in the fourth line, the MONO path. The expected message shows each as
    // visible text, for example the four characters \x1b for one escape byte. ESC has no OUT
    // folder either, so the case also depends on the MONO path being reported ahead of the ANSI
    // one.
    dir.write("ESC/PLACARDO.CFG",
              "Night Owl BBS\r\nSysop\r\n"
              "OUT\\BULL.ANS\r\n\x1b]0;PWNED\x07\x1b[2J/nowhere/X.MON\r\nOUT\\BULL.TXT\r\n");
    fs::create_directories(dir.path() / "OUT");
    for (const char* name : {"OUT/BULL.ANS", "OUT/BULL.MON", "OUT/BULL.TXT"})
      dir.write(name, "old display\r\n");
    dir.write("NEWS.TXT", kText);
    // One quoted string after the first line, where the complete style files below have five, so
    // reading it ends too early.
    dir.write("SHORT.STY", "2\r\n\"\xC9\"\r\n");
    dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n");
    // The folder and file are in upper case while the case for them types one path in lower case
    // with a slash and the other in upper case with a backslash.
    fs::create_directories(dir.path() / "STYLES");
    dir.write("STYLES/GLOW.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"\"\r\n");
    // Taken after the last setup step; a file written between here and the run would be blamed on
    // the program.
    const auto before = everyFile(dir);

    std::vector<std::string> args = {"generate"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = RunInProcess(args);
    // Status 1 is a failure met while doing the work; command lines that are wrong in themselves
    // end with 2, as in the next test.
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(everyFile(dir), before) << c.err;
  }
}

// Covers the ways two paths can meet in one file: different case and slashes, a symbolic link, a
// hard link, and a file that does not exist yet. The stored banner would show up in PLACARDO.CFN,
// so the unchanged snapshot proves that the check comes first.
TEST(Generate, TwoDisplayPathsNamingOneFileAreAUsageError) {
  // However spelt, and also where PLACARDO.CFG gives one of them; found
  // before the banner is stored or anything is opened.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The message quotes the later path of the pair in the order ANSI, MONO, TEXT, whatever the
  // order of the options: the last case gives --mono before --ansi and still sees the MONO
  // spelling. In that case neither file exists, so the match must come from the resolved path and
  // not from comparing existing files.
  const Case cases[] = {
      {{"--ansi", "OUT/B.MON", "--mono", "out\\b.mon"},
       "the ANSI and MONO paths name one file, 'out\\b.mon'"},
      {{"--mono", "OUT/B.MON", "--text", "OUT/../OUT/LINK.TXT"},
       "the MONO and TEXT paths name one file, 'OUT/../OUT/LINK.TXT'"},
      {{"--ansi", "OUT/HARD.ANS"}, "the ANSI and MONO paths name one file, 'OUT\\BULL.MON'"},
      {{"--text", "none", "--mono", "./OUT/NEW.ANS", "--ansi", "OUT/NEW.ANS"},
       "the ANSI and MONO paths name one file, './OUT/NEW.ANS'"},
  };
  for (const Case& c : cases) {
    TempDir dir{TempPlace::Memory};
    writeSettings(dir, "");
    fs::create_directories(dir.path() / "OUT");
    for (const char* name : {"OUT/BULL.ANS", "OUT/BULL.MON", "OUT/BULL.TXT", "OUT/B.MON"})
      dir.write(name, "old display\r\n");
    // The target is relative to the link's own folder, so "B.MON" means OUT/B.MON.
    fs::create_symlink("B.MON", dir.path() / "OUT/LINK.TXT");
    // A hard link is a second name for the same file with nothing in its path to show it, so only
    // the identity of the file on disk can reveal the clash. BULL.MON must exist before the link
    // is made.
    fs::create_hard_link(dir.path() / "OUT/BULL.MON", dir.path() / "OUT/HARD.ANS");
    dir.write("NEWS.TXT", kText);
    const auto before = everyFile(dir);
    std::vector<std::string> args = {"generate", "--style", "5", "--banner", "Not stored"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("NEWS.TXT");
    const CommandRun run = RunInProcess(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err, "placardo: " + c.message + ": give each its own; try 'placardo --help'\n");
    EXPECT_EQ(everyFile(dir), before) << c.message;
  }
}

// A name from the list is looked up in the --dir folder, while a style given as a path is taken
// from the working directory. Both runs should reach one file and give one display, so the bytes
// of the first run serve as the expected result of the second.
TEST(Generate, AListedStyleIsFoundByItsNameWithoutSty) {
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "BBS");
  // Three spellings meet here: MyStar in the list, mystar.sty on disk and MYSTAR on the command
  // line. The test holds only if case is ignored at both steps, from option to list and from list
  // to file.
  std::string list = "\"<NULL>\"\r\n\"MyStar\"\r\n\"GONE\"\r\n";
  for (int slot = 4; slot <= 20; ++slot) list += "\"<NULL>\"\r\n";
  dir.write("BBS/PLSTYLE.CFG", list);
  const std::string style = "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n";
  dir.write("BBS/mystar.sty", style);
  fs::create_directories(dir.path() / "BBS/OUT");
  dir.write("NEWS.TXT", "News\r\n");

  // The same bytes as the file named whole.
  ASSERT_EQ(RunInProcess({"--dir", "BBS", "generate", "--style", "BBS/mystar.sty", "NEWS.TXT"}).status, 0);
  const std::string named = dir.read("BBS/OUT/BULL.ANS");
  const CommandRun listed = RunInProcess({"--dir", "BBS", "generate", "--style", "MYSTAR", "NEWS.TXT"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(dir.read("BBS/OUT/BULL.ANS"), named);

  // Listed but missing: the file named; not listed: a usage error.
  const CommandRun gone = RunInProcess({"--dir", "BBS", "generate", "--style", "gone", "NEWS.TXT"});
  EXPECT_EQ(gone.status, 1);
  // The name is spelt as in the list, GONE, and not as typed, and the folder of --dir is put in
  // front.
  EXPECT_EQ(gone.err, "placardo: BBS/GONE.STY: FILE NOT FOUND!\n");
  const CommandRun unknown = RunInProcess({"--dir", "BBS", "generate", "--style", "twin", "NEWS.TXT"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.starts_with("placardo: unknown style 'twin'")) << unknown.err;
  // Neither failed run may have touched the display, so it still has the bytes of the last good
  // one.
  EXPECT_EQ(dir.read("BBS/OUT/BULL.ANS"), named);
}

TEST(Generate, CommandLinePathsFromHereSettingsAndTheirPathsFromDir) {
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "BBS");
  fs::create_directories(dir.path() / "BBS" / "OUT");
  fs::create_directories(dir.path() / "Mine");
  fs::create_directories(dir.path() / "TEXTS");
  dir.write("TEXTS/NEWS.TXT", kText);
  // The map also holds TEXTS/NEWS.TXT, so the loop below checks the text along with the settings.
  // It compares only the files listed here, since new displays are expected to appear.
  const auto settingsBefore = everyFile(dir);

  // The ANSI path typed the DOS way finds the folder Mine whatever its case;
  // MONO and TEXT are PLACARDO.CFG's, below BBS.
  const CommandRun run = RunInProcess(
      {"--dir", "BBS", "generate", "--style", "single", "--ansi", "MINE\\Bull.ans", "texts/news.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The existing folder keeps its own case, and the new file gets its name as typed.
  EXPECT_TRUE(dir.exists("Mine/Bull.ans"));
  EXPECT_TRUE(dir.exists("BBS/OUT/BULL.MON"));
  EXPECT_TRUE(dir.exists("BBS/OUT/BULL.TXT"));
  // The path on the command line replaces the stored one for this run instead of adding a second
  // ANSI display.
  EXPECT_FALSE(dir.exists("BBS/OUT/BULL.ANS"));
  // Settings created in the working directory would mean that --dir had been ignored for them.
  EXPECT_FALSE(dir.exists("PLACARDO.CFG"));
  for (const auto& [name, bytes] : settingsBefore) EXPECT_EQ(dir.read(name), bytes) << name;
  EXPECT_NE(dir.read("BBS/OUT/BULL.MON").find(singleMonoRow("Second line")), std::string::npos);
  // Six bytes are the clear-screen sequence, four bytes long, and its line end.
  EXPECT_EQ(dir.read("Mine/Bull.ans").substr(0, 6), "\x1b[2J\r\n");

  // The --dir option may also follow the command.
  const CommandRun again = RunInProcess({"generate", "--dir=BBS", "--style=5", "--add", "TEXTS/NEWS.TXT"});
  ASSERT_EQ(again.status, 0) << again.err;
  // This file was absent after the first run, so its presence shows that the second run wrote it,
  // and that --add accepts a display that does not exist yet.
  EXPECT_TRUE(dir.exists("BBS/OUT/BULL.ANS"));
}

// All three display paths are given because the default ones lead to a folder that does not exist
// here. The exact list of entries then proves that the run creates the five settings files and
// nothing besides the displays.
TEST(Generate, AFolderWithoutSettingsGetsTheDefaults) {
  TempDir dir{TempPlace::Memory};
  dir.write("NEWS.TXT", kText);
  const CommandRun run = RunInProcess(
      {"generate", "--style", "2", "--ansi", "B.ANS", "--mono", "B.MON", "--text", "B.TXT", "NEWS.TXT"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::vector<std::string>{"B.ANS", "B.MON", "B.TXT", "NEWS.TXT", "PLACARDO.CFG", "PLACARDO.CFN",
                                      "PLCOLOR.SET", "PLEDITOR.CFG", "PLSTYLE.CFG"}));
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "Hot Off The Keyboard!\r\n> Placardo <\r\n");
}

TEST(Generate, CutLinesAreReportedAndTheDisplayIsStillWritten) {
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  dir.write("NEWS.TXT", kText + std::string(76, 'y') + "\r\n" + std::string(300, 'z') + "\r\n");
  const CommandRun run = RunInProcess({"generate", "--style", "single", "NEWS.TXT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "placardo: NEWS.TXT: line 3 cut, 5 characters lost (--wrap wraps long lines instead)\n"
            "placardo: NEWS.TXT: line 4 cut, 1 character lost\n"
            "placardo: NEWS.TXT: line 5 cut, 180 characters lost\n");
  EXPECT_NE(dir.read("OUT/BULL.MON").find(singleMonoRow(std::string(75, 'x'))), std::string::npos);
}

TEST(Generate, ATextThatIsNotUtf8IsReadAsCodePage437WithOneNote) {
  // "Café" typed in Latin-1 among UTF-8 lines: every byte is kept as a
  // code page 437 code, and the note says where the first stray byte is.
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  // The first line is valid UTF-8 and the second is not, because 0xE9 would have to be followed by
  // continuation bytes. The stray byte comes after "Caf", which makes it column 4. One such byte
  // changes how the whole text is read.
  dir.write("NEWS.TXT", "na\xC3\xAFve\r\nCaf\xE9 \xE9t\xE9\r\n");
  const CommandRun run = RunInProcess({"generate", "--style", "single", "NEWS.TXT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "placardo: NEWS.TXT: line 2, column 4 is not UTF-8: the text was read as code page 437\n");
  EXPECT_NE(dir.read("OUT/BULL.MON").find(singleMonoRow("Caf\xE9 \xE9t\xE9")), std::string::npos);
  // The quiet run reads the text the same way and drops only the note; the status stays 0.
  const CommandRun quiet = RunInProcess({"generate", "--quiet", "--style", "single", "NEWS.TXT"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST(Generate, TheStartUndoesWhatAKilledGenerationLeftAndSaysSo) {
  TempDir dir;
  writeSettings(dir, "BBS");
  fs::create_directories(dir.path() / "BBS" / "OUT");
  dir.write("NEWS.TXT", "Short news\r\n");
  dir.write("BBS/OUT/BULL.ANS", "old display\r\n");
  // An absolute path, because this same string is stored in the journal and expected in the
  // message.
  const std::string ansi = (dir.path() / "BBS" / "OUT" / "BULL.ANS").string();
  // An added display that was killed half-way: its journal holds the old
  // length, the file has part of the new display.
  LeaveKilledAppend(dir.path() / "BBS", ansi, "half of a new");
  // The displays of this run all go to /dev/null, so the old contents found in BULL.ANS afterwards
  // can come only from the undo at the start and not from the new generation.
  const CommandRun run = RunInProcess({"--dir", "BBS", "generate", "--style", "5", "--mono", "/dev/null",
                                       "--text", "/dev/null", "--ansi", "/dev/null", "NEWS.TXT"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "placardo: undid the interrupted writing of " + ansi + ": it is as before\n");
  EXPECT_EQ(dir.read("BBS/OUT/BULL.ANS"), "old display\r\n");
  // With the journal gone, the next start finds nothing left to undo.
  EXPECT_FALSE(dir.exists(std::string("BBS/") + kJournalName));
}

TEST(Generate, AnEmptyTextIsToldAndFailsWithFailEmpty) {
  // Nothing, or nothing but blanks, tabs and line ends; codes that show
  // nothing count as nothing.
  for (const std::string& text : {std::string(), std::string("\r\n  \r\n\t\r\n"), std::string("|14 \r\n")}) {
    // The third text counts as empty because pipe codes are read even without --codes: "|14" sets
    // a colour and leaves one blank.
    TempDir dir{TempPlace::Memory};
    writeSettings(dir, "");
    fs::create_directories(dir.path() / "OUT");
    dir.write("OUT/BULL.ANS", "old display\r\n");
    dir.write("NEWS.TXT", text);
    const auto before = everyFile(dir);
    // Tried with and without --add, since replacing a display and adding to one must both be
    // refused before the banner is stored.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--fail-empty"}, {"--add", "--fail-empty"}}) {
      std::vector<std::string> args = {"generate", "--style", "1", "--banner", "Not stored"};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back("NEWS.TXT");
      const CommandRun refused = RunInProcess(args);
      EXPECT_EQ(refused.status, 1) << text;
      EXPECT_TRUE(refused.err.starts_with("placardo: NEWS.TXT: the text is empty")) << refused.err;
      // The first newline being the last character means exactly one line was printed. An empty
      // output would satisfy this comparison too, as both sides become npos, so the check of the
      // opening words above is needed with it.
      EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
      EXPECT_EQ(everyFile(dir), before) << text;
    }
    // Without it the display is written, with one note; quiet: none.
    const CommandRun told = RunInProcess({"generate", "--style", "1", "NEWS.TXT"});
    EXPECT_EQ(told.status, 0);
    EXPECT_TRUE(told.err.starts_with("placardo: NEWS.TXT: the text is empty")) << told.err;
    EXPECT_NE(told.err.find("--fail-empty"), std::string::npos) << told.err;
    EXPECT_EQ(told.err.find('\n'), told.err.size() - 1) << told.err;
    EXPECT_NE(dir.read("OUT/BULL.ANS"), "old display\r\n");
    EXPECT_EQ(RunInProcess({"generate", "-q", "--style", "1", "NEWS.TXT"}).err, "");
  }
  // One character is a text.
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  // Blank lines and leading blanks surround a single dot, which is enough to make the text count
  // as not empty.
  dir.write("NEWS.TXT", "\r\n   .\r\n");
  const CommandRun run = RunInProcess({"generate", "--fail-empty", "--style", "1", "NEWS.TXT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST(Generate, WrapCodesAndNotesOfWhatNoFileGets) {
  TempDir dir;
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  dir.write("NEWS.TXT", "|14" + std::string(70, 'a') + " " + std::string(20, 'b') + "\r\nclear\x1b[2J\r\n" +
                            "\x01Lpause\r\n\x1b[6nagain\r\n");
  const CommandRun run =
      RunInProcess({"generate", "--style", "single", "--wrap", "--codes", "pipe,ctrl-a", "NEWS.TXT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "placardo: NEWS.TXT: escape sequences other than colours left out (first on line 2)\n"
            "placardo: NEWS.TXT: Ctrl-A codes other than colours left out (first on line 3)\n");
  const std::string mono = dir.read("OUT/BULL.MON");
  // The five rows are searched for as one string, which also proves their order and that nothing
  // stands between them.
  EXPECT_NE(mono.find(singleMonoRow(std::string(70, 'a')) + singleMonoRow(std::string(20, 'b')) +
                      singleMonoRow("clear") + singleMonoRow("pause") + singleMonoRow("again")),
            std::string::npos);
  // Code 14 becomes bold yellow, 1;33, on the black background, 40, of the bulletin colour in the
  // settings.
  EXPECT_NE(dir.read("OUT/BULL.ANS").find("\x1b[0;1;33;40m" + std::string(70, 'a')), std::string::npos);

  // Without --wrap, and with no format read, the line is cut and the code is text.
  const CommandRun cut = RunInProcess({"generate", "--style", "single", "--codes", "none", "NEWS.TXT"});
  // Now "|14" counts as text, so the line has 3 + 70 + 1 + 20 = 94 characters and loses 19. Escape
  // sequences are still read with --codes none, but the note about Ctrl-A codes is gone.
  EXPECT_EQ(cut.err,
            "placardo: NEWS.TXT: line 1 cut, 19 characters lost (--wrap wraps long lines instead)\n"
            "placardo: NEWS.TXT: escape sequences other than colours left out (first on line 2)\n");
  // The row is full at 3 + 70 + 2 = 75 characters, so one "b" survives.
  EXPECT_NE(dir.read("OUT/BULL.MON").find(singleMonoRow("|14" + std::string(70, 'a') + " b")),
            std::string::npos);
}

TEST(Generate, SauceIsDatedByTheClock) {
  TempDir dir;
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  dir.write("NEWS.TXT", "Hello\r\n");
  ManualClock clock;
  clock.setDate(CalendarDate{2025, 3, 7});
  CommandRun run;
  {
    // The manual clock is installed for this block only and must outlive the run, hence its
    // declaration outside.
    const ScopedInstall dated(clock);
    run = RunInProcess({"generate", "--style", "double", "--sauce", "NEWS.TXT"});
  }
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string ansi = dir.read("OUT/BULL.ANS");
  // Guards the unsigned subtractions below, which would wrap around on a shorter file.
  ASSERT_GT(ansi.size(), 129u);
  // The end-of-file character comes directly before the record, which fills the last 128 bytes.
  EXPECT_EQ(ansi[ansi.size() - 129], '\x1a');
  const std::string record = ansi.substr(ansi.size() - 128);
  // The widths are those of the record's first fields: 7 for the identifier and version, 35 for
  // the title, 20 each for author and group, 8 for the date. Texts are filled with blanks, so the
  // 13 characters of the BBS name get 22 as the title and 7 as the group.
  EXPECT_EQ(record.substr(0, 7 + 35 + 20 + 20 + 8), "SAUCE00Night Owl BBS" + std::string(22, ' ') + "Sysop" +
                                                        std::string(15, ' ') + "Night Owl BBS" +
                                                        std::string(7, ' ') + "20250307");
  EXPECT_EQ(dir.read("OUT/BULL.MON").find('\x1a'), std::string::npos);
  EXPECT_EQ(dir.read("OUT/BULL.TXT").find('\x1a'), std::string::npos);
}

TEST(Generate, ProgramRunsWithoutATerminal) {
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  dir.write("NEWS.TXT", "Hello\r\n");
  // Starts the built program as a process of its own, where most tests here call the command line
  // within the test process.
  const CommandRun run =
      RunBuilt("placardo", {"generate", "--style", "double", "--title", "flare", "NEWS.TXT"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_NE(dir.read("OUT/BULL.MON").find("Hello"), std::string::npos);
  EXPECT_NE(dir.read("OUT/BULL.ANS").find("\xB0\xB0\xB0 "), std::string::npos) << "the flare title";
}

TEST(Generate, ABulletinFromAPipeIsFramedWhole) {
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  ASSERT_EQ(::mkfifo("NEWS.PIPE", 0644), 0);
  // Opening a FIFO blocks until its other end is opened too, so one process could not write first
  // and generate afterwards. The child waits in fopen until the run below opens the pipe to read.
  const pid_t writer = StartChild([] {
    FILE* out = std::fopen("NEWS.PIPE", "w");
    std::fputs(kText.c_str(), out);
    std::fclose(out);
    return 0;
  });
  const CommandRun run = RunInProcess({"generate", "--style", "5", "NEWS.PIPE"});
  EXPECT_EQ(WaitForChildEnd(writer, 5000).status, 0);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(dir.read("OUT/BULL.MON").find(singleMonoRow("Second line")), std::string::npos);
}

TEST(Generate, ASignalEndsAGenerationBlockedInAPipeAndLeavesEveryFileAsItWas) {
  const char* built = std::getenv("BBS_BINARY_DIR");
  ASSERT_NE(built, nullptr);
  const std::string program = (fs::path(built) / "placardo").string();
  TempDir dir{TempPlace::Memory};
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  for (const char* name : {"OUT/BULL.ANS", "OUT/BULL.MON", "OUT/BULL.TXT"})
    dir.write(name, "old display\r\n");
  std::string news;
  // The text alone is 5000 lines of 20 bytes, 100000 in all, more than the 65536 a Linux pipe
  // holds by default, so the display is sure to fill it.
  for (int line = 0; line < 5000; ++line) news += "A line of the news\r\n";
  dir.write("NEWS.TXT", news);
  // The ANSI display goes to a pipe whose reader takes nothing.
  ASSERT_EQ(::mkfifo("ANSI.PIPE", 0644), 0);
  // O_NONBLOCK lets the reading end open without a writer. It must stay open during the run:
  // without a reader the program would wait in its open or fail on a broken pipe, and not block in
  // a write.
  const UniqueFd idleReader(::open("ANSI.PIPE", O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(idleReader);
  const auto before = everyFile(dir);

  // The signal comes once the pipe is full: the program has its handlers in
  // place and waits for the reader.
  const int capacity = ::fcntl(idleReader.get(), F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  // FIONREAD gives the bytes queued without taking them out, so asking repeatedly does not make
  // room for the writer. Signalling on a full pipe replaces a fixed delay, which might strike
  // before the handlers are set.
  auto pipeFull = [&](pid_t) {
    int queued = 0;
    return ::ioctl(idleReader.get(), FIONREAD, &queued) == 0 && queued >= capacity;
  };
  const ChildEnd end = RunInChildAndSignal(
      [&] {
        ::execl(program.c_str(), "placardo", "generate", "--style", "5", "--ansi", "ANSI.PIPE", "NEWS.TXT",
                static_cast<char*>(nullptr));
        // Reached only when execl fails; 97 cannot be mistaken for the expected status.
        return 97;
      },
      1000, SIGTERM, pipeFull);
  EXPECT_TRUE(end.ended) << "still writing a second after SIGTERM";
  // The program ends by itself with the status a shell would report, 143 for SIGTERM; it is not
  // simply killed.
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(everyFile(dir), before);
  // The exact listing also rules out a temporary file left beside the displays.
  EXPECT_EQ(FolderEntries(dir.path() / "OUT"),
            (std::vector<std::string>{"BULL.ANS", "BULL.MON", "BULL.TXT"}));
}

// A cron job under a file size limit (ulimit -f, limits.conf, systemd's
// LimitFSIZE): the write that would pass the limit fails as on a full disk,
// instead of the program being killed without a word in the middle of a
// file, also in the middle of an added display written over its file in
// place (the ANSI file has a second hard link).
TEST(Generate, AFileSizeLimitIsADiskFullAndLeavesEveryFileAsItWas) {
  const std::string program = e2e::BuiltProgram("placardo").string();
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  // The old displays are 500 bytes below this limit, so even the short text passes it once its
  // frame is added. The long text makes 2000 rows of 81 bytes and passes it from nothing.
  constexpr rlim_t kLimit = 64 * 1024;
  struct Case {
    const char* what;
    std::vector<const char*> args;
    std::string err;
  };
  const Case cases[] = {
      {"a new display", {"--style", "5", "NEWS.TXT"}, "placardo: OUT/BULL.MON: DISK FULL!\n"},
      {"an added display", {"--style", "5", "--add", "SHORT.TXT"}, "placardo: OUT/BULL.ANS: DISK FULL!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeSettings(dir, "");
    fs::create_directories(dir.path() / "OUT");
    // Old displays just below the limit; the ANSI one in place.
    for (const char* name : {"OUT/BULL.ANS", "OUT/BULL.MON", "OUT/BULL.TXT"})
      dir.write(name, std::string(kLimit - 500, 'x'));
    // With a second name the file cannot be replaced by a new one without separating the two, so
    // the addition goes into the file itself and has to be taken back when it fails. The snapshot
    // holds both names.
    fs::create_hard_link(dir.path() / "OUT/BULL.ANS", dir.path() / "OUT/LINK.ANS");
    std::string news;
    for (int line = 0; line < 2000; ++line) news += "A line of the news\r\n";
    dir.write("NEWS.TXT", news);
    dir.write("SHORT.TXT", "Hello\r\n");
    const auto before = everyFile(dir);

    std::optional<PipeEnds> err = OpenPipe();
    ASSERT_TRUE(err);
    const ChildEnd end = RunInChild(
        [&] {
          // The limit is set in the child so that the test process keeps its own, and it survives
          // the exec. It applies to regular files, so the message still gets through the pipe on
          // standard error.
          const rlimit limit{kLimit, kLimit};
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::dup2(err->write.get(), STDERR_FILENO) < 0)
            return 98;
          std::vector<const char*> argv = {"placardo", "generate"};
          argv.insert(argv.end(), c.args.begin(), c.args.end());
          // execv finds the end of the arguments by this null pointer.
          argv.push_back(nullptr);
          ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
          return 97;
        },
        10000);
    // The parent's copy of the writing end has to be closed before the read, or a child that
    // printed nothing would leave the read waiting for ever.
    err->write.reset();
    std::string said(256, '\0');
    // One read is enough because the child has ended and its message is short. A failed read
    // returns -1, which is raised to 0 before it becomes an unsigned size.
    said.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, ::read(err->read.get(), said.data(), said.size()))));
    EXPECT_TRUE(end.ended);
    // By default the system ends a process that passes the limit with SIGXFSZ; a signal of 0 shows
    // that the program got a write error it could report instead.
    EXPECT_EQ(end.signal, 0) << "ended by signal " << end.signal;
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(said, c.err);
    EXPECT_EQ(everyFile(dir), before);
  }
}

TEST(Generate, TheBoardVariantToAFileToStandardOutputOrNowhere) {
  TempDir dir;
  writeSettings(dir, "");
  fs::create_directories(dir.path() / "OUT");
  dir.write("NEWS.TXT", "\x1b[1;31mred\r\n");
  const CommandRun file =
      RunInProcess({"generate", "--style", "single", "--board", "OUT/BULL.MSG", "NEWS.TXT"});
  EXPECT_EQ(file.status, 0) << file.err;
  const std::string board = dir.read("OUT/BULL.MSG");
  // The bold red of the text arrives as three codes, normal, high intensity and red; the next
  // check proves that no escape sequence is left among them.
  EXPECT_NE(board.find("\x01N\x01H\x01Rred"), std::string::npos) << "Ctrl-A codes unless told otherwise";
  EXPECT_EQ(board.find('\x1b'), std::string::npos);

  const CommandRun out = RunBuilt(
      "placardo", {"generate", "--style", "single", "--board", "-", "--board-codes", "pcboard", "--text", "none", "NEWS.TXT"},
      dir.path());
  EXPECT_EQ(out.status, 0) << out.err;
  // In PCBoard's notation the first digit is the background and the second the foreground, so 0C
  // is bright red on black.
  EXPECT_NE(out.out.find("@X0Cred"), std::string::npos) << out.out;
  EXPECT_EQ(out.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(dir.read("OUT/BULL.MSG"), board) << "the board file of the first run is left alone";

  const CommandRun none = RunInProcess({"generate", "--style", "single", "--board", "NONE", "NEWS.TXT"});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "");
  // The word is accepted in capitals as well and is not taken for a file name.
  EXPECT_FALSE(dir.exists("NONE"));
}
