// `placardo show`: display files as a caller's ANSI terminal shows them,
// in the encoding of the user's terminal.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/locale_glyphs.h"
#include "platform/text/vector_instructions.h"
#include "run_placardo.h"
#include "sauce_look.h"
#include "shell/placardo_command_line.h"
#include "viewer/terminal_view.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kReset = kEsc + "[0m";

// The glyphs of code page 437, 32 to a row, as a PC draws them, without
// LF (10, "◙"), which ends a row, and Ctrl-Z (26, "→"), which ends a
// display file.
const std::vector<std::string> kGlyphRows = {
    " ☺☻♥♦♣♠•◘○♂♀♪♫☼►◄↕‼¶§▬↨↑↓←∟↔▲▼",   " !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_", "`abcdefghijklmnopqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

// An ANSI display holding every code once but LF and Ctrl-Z: the
// clear-screen line, then eight coloured rows of 32 codes each (30 in the
// first).
std::string everyCodeDisplay() {
  std::string display = kEsc + "[2J\r\n";
  for (int row = 0; row < 8; ++row) {
    display += kEsc + "[1;37;44m";
    for (int code = row * 32; code < row * 32 + 32; ++code) {
      if (code != 10 && code != 26) display.push_back(static_cast<char>(code));
    }
    display += kEsc + "[0;30;40m\r\n";
  }
  return display;
}

std::string everyCodeShownInUtf8() {
  std::string shown = kEsc + "[2J" + kEsc + "[H\n";
  for (const std::string& glyphs : kGlyphRows) shown += kEsc + "[1;37;44m" + glyphs + kEsc + "[0;30;40m\n";
  return shown + kReset;
}

std::string viewed(const std::string& bytes, const std::array<std::string, 256>& glyphs, bool byteByByte) {
  TerminalView view(glyphs);
  if (byteByByte) {
    for (char c : bytes) view.feed(std::string_view(&c, 1));
  } else {
    view.feed(bytes);
  }
  view.finish();
  return std::string(view.output());
}

}  // namespace

TEST(Show, EveryCodeAsItsGlyphWithTheColoursKept) {
  const auto glyphs = Cp437GlyphsIn("UTF-8");
  EXPECT_EQ(viewed(everyCodeDisplay(), glyphs, false), everyCodeShownInUtf8());
  EXPECT_EQ(viewed(everyCodeDisplay(), glyphs, true), everyCodeShownInUtf8());
}

TEST(Show, SequencesLineEndsAndControlsAsACallersTerminalHasThem) {
  struct Case {
    std::string bytes;
    std::string shown;  // before the final reset
  };
  const Case cases[] = {
      {kEsc + "[2J", kEsc + "[2J" + kEsc + "[H"},
      {kEsc + "[1;33;44mA" + kEsc + "[0;30;40m\r\n", kEsc + "[1;33;44mA" + kEsc + "[0;30;40m\n"},
      {kEsc + "[5;10HA" + kEsc + "[2C" + kEsc + "[K" + kEsc + "[s" + kEsc + "[u",
       kEsc + "[5;10HA" + kEsc + "[2C" + kEsc + "[K" + kEsc + "[s" + kEsc + "[u"},
      // A bare LF ends a row as libansilove draws it; a lone CR is a glyph.
      {"A\rB\nC\r\n\r\n", "A♪B\nC\n\n"},
      {"A\n\nB\r\r\n", "A\n\nB♪\n"},
      {"\t\a\b\f\x7f", "○•◘♀⌂"},
      // The display ends at its first Ctrl-Z, as it does for DOS viewers.
      {"abc\x1a" + kEsc + "[2Jdef\r\n\x1a", "abc"},
      {"\r\x1a\n", "♪"},
      {kEsc + "[1;3\x1a" + "m", "←[1;3"},
      // Erasing the display in the driver's three ways; ESC [3J would erase
      // the viewer's scrollback.
      {kEsc + "[J" + kEsc + "[0J" + kEsc + "[1J", kEsc + "[J" + kEsc + "[0J" + kEsc + "[1J"},
      {kEsc + "[02J", kEsc + "[02J" + kEsc + "[H"},
      {"A" + kEsc + "[3JB" + kEsc + "[2;1JC" + kEsc + "[99J", "ABC"},
      // What a terminal would do beyond the DOS driver's sequences is dropped:
      // modes, reports, window titles.
      {"A" + kEsc + "[?25lB" + kEsc + "[6nC" + kEsc + "[1 qD", "ABCD"},
      {kEsc + "]0;title\a", "←]0;title•"},
      {kEsc + "[" + std::string(70, '1') + "m", "←[" + std::string(70, '1') + "m"},
      {"end" + kEsc + "[1;3", "end←[1;3"},
      {"end\r", "end♪"},
      {"", ""},
  };
  const auto glyphs = Cp437GlyphsIn("UTF-8");
  for (const Case& c : cases) {
    EXPECT_EQ(viewed(c.bytes, glyphs, false), c.shown + kReset) << c.shown;
    EXPECT_EQ(viewed(c.bytes, glyphs, true), c.shown + kReset) << c.shown;
  }
}

namespace {

// A display of random pieces: every byte value on its own, long runs of
// text and of frame characters, kept, dropped and unfinished sequences,
// CR LF, bare LF and lone CR; `sauce` ends it with Ctrl-Z and a record;
// `newSequences` adds many sequences that stand once or a few times.
std::string RandomDisplay(unsigned seed, std::size_t size, bool sauce, bool newSequences = false) {
  std::vector<std::string> pieces = {
      "Line of the bulletin: news for the callers of the board ", "                                ",
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", "\xBA", "\xC9", "\xBB",
      kEsc + "[0;30;40m", kEsc + "[1;37;42m", kEsc + "[1;33;40m", kEsc + "[2J", kEsc + "[3J", kEsc + "[?25l",
      kEsc + "]0;title\x07", kEsc + "[" + std::string(70, '1') + "m", kEsc + "[12;", kEsc + "x", kEsc,
      "\r\n", "\n", "\r", "\r\r\n", "caf\x82", "\x7f\x7f",
  };
  if (newSequences) {
    // Cursor moves and colours of many counts, the driver's forms with
    // empty parameters, and near misses of them.
    for (int count = 0; count < 100; ++count) {
      pieces.push_back(kEsc + "[" + std::to_string(count) + "C");
      pieces.push_back(kEsc + "[" + std::to_string(count % 2) + ";3" + std::to_string(count % 8) + ";4" +
                       std::to_string(count / 8 % 8) + "m");
    }
    for (const char* sequence : {"[5;10H", "[3;7f", "[m", "[;m", "[0K", "[s", "[u", "[1:2m", "[=5h", "[2;3J",
                                 "[0J", "[123456789012m", "[1234567890123m", "[12345678901234m"}) {
      pieces.push_back(kEsc + sequence);
    }
  }
  for (int code = 0; code < 256; ++code) {
    if (code != 0x1a) pieces.emplace_back(1, static_cast<char>(code));
  }
  std::string display;
  unsigned roll = seed;
  while (display.size() < size) {
    roll = roll * 1103515245u + 12345u;
    display += pieces[(roll >> 8) % pieces.size()];
  }
  if (sauce) display += "\x1aSAUCE00" + std::string(120, 'x') + "\r\n\xCD";
  return display;
}

// Rows as a framed display has them, many alike: the same few colour
// sequences around a side of the frame, a text of changing length with now
// and then a frame character or a control code in it, then CR LF. Among
// them, now and then, a row with a bare LF, a lone CR, a new colour, a
// dropped sequence or a cleared screen; `sauce` ends it with Ctrl-Z, a
// record and more rows.
std::string FramedRows(int rows, bool sauce) {
  const std::string side = kEsc + "[1;37;42m\xBA";
  std::string display = kEsc + "[2J\r\n";
  for (int row = 0; row < rows; ++row) {
    std::string text = " Line " + std::to_string(row) + " of the bulletin: news for the callers";
    text.resize(static_cast<std::size_t>(20 + row % 57), row % 13 == 0 ? '\xCD' : ' ');
    if (row % 7 == 0) text[static_cast<std::size_t>(row % 19)] = static_cast<char>(0x80 + row % 128);
    if (row % 31 == 0) text[5] = static_cast<char>(row % 3 == 0 ? 0x7f : row % 3 == 1 ? 0x07 : 0x1b);
    const std::string colour =
        row % 150 == 149 ? kEsc + "[1;3" + std::to_string(row % 8) + ";40m" : kEsc + "[1;33;40m";
    display += kEsc + "[0;30;40m" + side + colour + text + side + kEsc + "[0;30;40m";
    display += row % 97 == 0 ? "\n" : row % 89 == 0 ? "\r" : "\r\n";
    if (row % 211 == 0) display += kEsc + "[2J";
    if (row % 173 == 0) display += kEsc + "[3J" + kEsc + "[?25l";
  }
  if (sauce) display += "\x1aSAUCE00" + std::string(120, 'x') + "\r\n" + display;
  return display;
}

// The display fed in pieces of `piece` bytes at the vector level in force,
// each in memory of its own size, so that the sanitizer sees a read past a
// piece's end.
std::string ViewedInPieces(const std::string& display, const std::array<std::string, 256>& glyphs,
                           std::size_t piece) {
  TerminalView view(glyphs);
  for (std::size_t at = 0; at < display.size(); at += piece) {
    const std::size_t size = std::min(piece, display.size() - at);
    const auto bytes = std::make_unique<char[]>(size);
    std::memcpy(bytes.get(), display.data() + at, size);
    view.feed(std::string_view(bytes.get(), size));
  }
  view.finish();
  return std::string(view.output());
}

}  // namespace

TEST(Show, EveryVectorLevelShowsTheSameBytes) {
  // The same displays (random pieces, some with many sequences that stand
  // once, and rows of a framed display) at every level of vector
  // instructions this processor has, fed whole and in pieces that cut
  // sequences and line ends anywhere, give the bytes of plain C++ fed one
  // byte at a time, in UTF-8 and in a terminal's own 8-bit characters.
  for (unsigned seed = 1; seed <= 10; ++seed) {
    const char* const codeset = seed == 3 || seed == 10 ? "KOI8-R" : seed == 4 ? "ISO-8859-1" : "UTF-8";
    const auto glyphs = Cp437GlyphsIn(codeset);
    const std::string display = seed >= 9   ? RandomDisplay(seed, 300000, seed == 10, true)
                                : seed >= 7 ? FramedRows(3000, seed == 8)
                                            : RandomDisplay(seed, seed <= 2 ? 300000 : 3000, seed % 2 == 0);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << codeset);
    std::string expected;
    {
      VectorLevelOverride level(VectorLevel::Scalar);
      expected = viewed(display, glyphs, true);
    }
    for (const VectorLevel vector : {VectorLevel::Scalar, VectorLevel::Sse2, VectorLevel::Avx2}) {
      if (!VectorLevelAvailable(vector)) continue;
      SCOPED_TRACE(VectorLevelName(vector));
      VectorLevelOverride level(vector);
      for (const std::size_t piece : {std::size_t{7}, std::size_t{33}, std::size_t{4096}, display.size()}) {
        SCOPED_TRACE(::testing::Message() << "pieces of " << piece);
        const std::string shown = ViewedInPieces(display, glyphs, piece);
        ASSERT_EQ(shown.size(), expected.size());
        ASSERT_TRUE(shown == expected);
      }
    }
  }
}

TEST(Show, TerminalsWithoutUtf8GetTheirOwnCharactersOrPlainSigns) {
  struct Case {
    const char* codeset;
    int code;
    std::string shown;
  };
  const Case cases[] = {
      {"ISO-8859-1", 130, "\xE9"},   // é
      {"ISO-8859-1", 174, "\xAB"},   // «
      {"ISO-8859-1", 201, "+"},      // ╔
      {"ISO-8859-1", 205, "-"},      // ═
      {"ISO-8859-1", 186, "|"},      // ║
      {"ISO-8859-1", 1, "o"},        // ☺
      {"ANSI_X3.4-1968", 130, "e"},  // é
      {"ANSI_X3.4-1968", 219, "#"},  // █
      {"ANSI_X3.4-1968", 65, "A"},
      {"ANSI_X3.4-1968", 0, " "},
      {"no such encoding", 196, "-"},
      // KOI8-R has the double lines on 0xA0-0xBF and the single ones, the
      // blocks and shades on 0x80-0x9F, where a terminal may read C1
      // controls: those become the plain signs.
      {"KOI8-R", 205, "\xA0"},  // ═
      {"KOI8-R", 201, "\xA5"},  // ╔
      {"KOI8-R", 196, "-"},     // ─ (0x80)
      {"KOI8-R", 179, "|"},     // │ (0x81)
      {"KOI8-R", 219, "#"},     // █ (0x8B)
      {"KOI8-R", 250, "o"},     // · (0x9E)
      {"CP1252", 159, "f"},     // ƒ (0x83)
      {"CP1252", 130, "\xE9"},  // é
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437GlyphsIn(c.codeset)[static_cast<std::size_t>(c.code)], c.shown)
        << c.codeset << " " << c.code;
  }
  for (const char* codeset : {"ISO-8859-1", "ANSI_X3.4-1968", "KOI8-R", "CP1252"}) {
    const auto glyphs = Cp437GlyphsIn(codeset);
    for (int code = 0; code < 256; ++code) {
      const std::string& shown = glyphs[static_cast<std::size_t>(code)];
      ASSERT_FALSE(shown.empty()) << codeset << " " << code;
      for (unsigned char byte : shown) {
        EXPECT_TRUE(byte >= 32 && byte != 127 && !(byte >= 0x80 && byte <= 0x9F)) << codeset << " " << code;
      }
    }
  }
}

TEST(Show, ProgramWritesToAPipeInTheLocalesEncoding) {
  TempDir dir;
  dir.write("EVERY.ANS", everyCodeDisplay());
  dir.write("SHORT.ANS", "\xC9\xCD\xBB\r\n");
  const CommandRun utf8 =
      RunBuilt("placardo", {"show", "EVERY.ANS", "SHORT.ANS"}, dir.path(), "LC_ALL=C.UTF-8");
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.err, "");
  EXPECT_EQ(utf8.out, everyCodeShownInUtf8() + "╔═╗\n" + kReset);

  const CommandRun ascii = RunBuilt("placardo", {"show", "SHORT.ANS"}, dir.path(), "LC_ALL=C");
  EXPECT_EQ(ascii.status, 0);
  EXPECT_EQ(ascii.out, "+-+\n" + kReset);
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"EVERY.ANS", "SHORT.ANS"}));
}

TEST(Show, UnreadableFilesAreReportedAndTheOthersStillShown) {
  TempDir dir;
  dir.write("A.ANS", "A\r\n");
  std::filesystem::create_directory(dir.path() / "SUB");
  const CommandRun run = RunBuilt("placardo", {"show", "MISSING.ANS", "A.ANS", "NOWHERE/B.ANS", "SUB"},
                                  dir.path(), "LC_ALL=C.UTF-8");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "A\n" + kReset);
  EXPECT_EQ(run.err,
            "placardo: MISSING.ANS: FILE NOT FOUND!\n"
            "placardo: NOWHERE/B.ANS: PATH NOT FOUND!\n"
            "placardo: SUB: PATH / FILE ACCESS ERROR! (is a folder)\n");
}

TEST(Show, ALargeDisplayIsShownWhole) {
  TempDir dir;
  // Far larger than any buffer: 60000 rows, a colour sequence in every one
  // and so also across the ends of buffer loads.
  const std::string row = kEsc + "[1;33;44m" + std::string(79, '\xCD') + kEsc + "[0;30;40m\r\n";
  std::string display;
  for (int i = 0; i < 60000; ++i) display += row;
  dir.write("BIG.ANS", display);
  const CommandRun run = RunBuilt("placardo", {"show", "BIG.ANS"}, dir.path(), "LC_ALL=C.UTF-8");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string shownRow = kEsc + "[1;33;44m";
  for (int i = 0; i < 79; ++i) shownRow += "═";
  shownRow += kEsc + "[0;30;40m\n";
  ASSERT_EQ(run.out.size(), 60000 * shownRow.size() + kReset.size());
  EXPECT_EQ(run.out.substr(0, shownRow.size()), shownRow);
  EXPECT_EQ(run.out.substr(run.out.size() - shownRow.size() - kReset.size()), shownRow + kReset);
  EXPECT_EQ(run.out.find("←"), std::string::npos) << "no sequence broken";
}

TEST(Show, OutputThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  dir.write("A.ANS", std::string(200000, 'A') + "\r\n");
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunPlacardoCommandLine(std::vector<std::string>{"show", "A.ANS", "A.ANS"}, {full, err}), 1);
  std::rewind(err);
  char line[200] = {};
  ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
  EXPECT_STREQ(line, "placardo: standard output: DISK FULL!\n");
  EXPECT_EQ(std::fgetc(err), EOF);  // reported once, the second file not tried
  std::fclose(full);
  std::fclose(err);
}

namespace {

// A display with a comment block and a SAUCE record after its Ctrl-Z, as
// ANSI editors save one.
std::string WithSauce(const std::string& display, const std::string& title) {
  std::string record = "SAUCE00" + title + std::string(35 - title.size(), ' ');
  record += std::string(128 - record.size(), ' ');
  record[104] = '\x01';  // one comment line
  return display + "\x1a" + "COMNT" + std::string(64, 'c') + record;
}

}  // namespace

TEST(Show, ADisplayEndsAtItsCtrlZWithTheSauceRecordUnshown) {
  TempDir dir;
  dir.write("SAUCED.ANS", WithSauce("abc", "Weekly News"));
  dir.write("TWO.ANS", "one\x1atwo\x1athree");
  const CommandRun run =
      RunBuilt("placardo", {"show", "SAUCED.ANS", "TWO.ANS"}, dir.path(), "LC_ALL=C.UTF-8");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "abc" + kReset + "one" + kReset);
}

TEST(Show, AKoi8rTerminalGetsNoByteThatReadsAsAControl) {
  TempDir dir;
  // The locale is made for the test, in a folder of its own.
  const std::string locales = (dir.path() / "locales").string();
  std::filesystem::create_directory(locales);
  // localedef ends with status 1 for mere warnings; the locale is made all
  // the same.
  const std::string make =
      "localedef -i ru_RU -f KOI8-R " + e2e::ShellQuoted(locales + "/ru_RU.KOI8-R") + " >/dev/null 2>&1";
  const int made = std::system(make.c_str());
  if (made == -1 || !std::filesystem::exists(locales + "/ru_RU.KOI8-R/LC_CTYPE")) {
    GTEST_SKIP() << "localedef cannot make a KOI8-R locale here (the locales package)";
  }
  dir.write("BOXES.ANS", "\xC9\xCD\xBB\xDA\xC4\xBF\r\n");
  dir.write("EVERY.ANS", everyCodeDisplay());
  const std::string koi8 = "LOCPATH=" + e2e::ShellQuoted(locales) + " LC_ALL=ru_RU.KOI8-R";
  const CommandRun boxes = RunBuilt("placardo", {"show", "BOXES.ANS"}, dir.path(), koi8);
  EXPECT_EQ(boxes.status, 0) << boxes.err;
  EXPECT_EQ(boxes.out, "\xA5\xA0\xA8+-+\n" + kReset);
  const CommandRun every = RunBuilt("placardo", {"show", "EVERY.ANS"}, dir.path(), koi8);
  for (unsigned char byte : every.out) EXPECT_FALSE(byte >= 0x80 && byte <= 0x9F) << int{byte};
}

TEST(Show, OneWebPageOfSeveralDisplays) {
  TempDir dir;
  dir.write("A.ANS", WithSauce("\x1b[2J\x1b[1;33;44mFirst\r\n", "Weekly <News> & more"));
  dir.write("B.ANS", "\x1b[0;32mSecond<br>\r\n");
  const CommandRun run =
      RunBuilt("placardo", {"show", "--html", "A.ANS", "MISSING.ANS", "B.ANS"}, dir.path(), "LC_ALL=C");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "placardo: MISSING.ANS: FILE NOT FOUND!\n");
  EXPECT_NE(run.out.find("<title>Weekly &lt;News&gt; &amp; more, B.ANS</title>"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("<pre><span class=\"f14 b1\">First</span><span class=\"f7 b0\">" +
                         std::string(75, ' ') + "</span>\n<span class=\"f2 b0\">Second&lt;br&gt;</span>"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("COMNT"), std::string::npos);
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"A.ANS", "B.ANS"}));

  const CommandRun none = RunBuilt("placardo", {"show", "--html", "MISSING.ANS"}, dir.path());
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "") << "no page without a display";
}

TEST(Show, AMinusReadsTheDisplayFromStandardInput) {
  TempDir dir;
  const std::string program = e2e::ShellQuoted(e2e::BuiltProgram("placardo").string());
  const e2e::CommandResult text =
      e2e::RunCommand("printf '\\033[1;31m\\311\\315\\273\\r\\n' | LC_ALL=C.UTF-8 " + program + " show -");
  EXPECT_EQ(text.output, kEsc + "[1;31m╔═╗\n" + kReset);
  const e2e::CommandResult page = e2e::RunCommand("printf 'Piped' | " + program + " show --html -");
  EXPECT_NE(page.output.find("<title>standard input</title>"), std::string::npos) << page.output;
  EXPECT_NE(page.output.find("\">Piped "), std::string::npos);
  const e2e::CommandResult empty = e2e::RunCommand(program + " show - 2>&1 </dev/null; echo \" status $?\"");
  EXPECT_EQ(empty.output, kReset + " status 0\n") << "an empty stream is an empty display";
}

TEST(Show, TheWebPageTakesTheLookItsSauceRecordAsksFor) {
  // A SAUCE record's TInfo1 (width) and TFlags (bit 0 non-blink, "iCE
  // colour"; bits 1-2 letter spacing, 10 = 9 pixels), as ansilove -S reads
  // them.
  TempDir dir;
  const std::string art = kEsc + "[5;41mB" + kEsc + "[0m" + std::string(99, 'w') + "\r\n";
  dir.write("PLAIN.ANS", art);
  dir.write("WIDE.ANS", WithLook(art, 100, 0x00));
  dir.write("ICE.ANS", WithLook(art, 0, 0x01));
  dir.write("NINE.ANS", WithLook(art, 0, 0x04));
  const auto page = [&](const char* name) {
    const CommandRun run = RunBuilt("placardo", {"show", "--html", name}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const std::string plain = page("PLAIN.ANS");
  EXPECT_NE(plain.find("<pre><span class=\"f7 b4 k\">B</span><span class=\"f7 b0\">" + std::string(79, 'w') +
                       "</span>\n<span class=\"f7 b0\">" + std::string(20, 'w')),
            std::string::npos)
      << plain;
  EXPECT_EQ(plain.find(".b12"), std::string::npos);
  EXPECT_EQ(plain.find("letter-spacing"), std::string::npos);

  const std::string wide = page("WIDE.ANS");
  EXPECT_NE(wide.find("<span class=\"f7 b0\">" + std::string(99, 'w') + "</span>\n"), std::string::npos) << wide;

  const std::string ice = page("ICE.ANS");
  EXPECT_NE(ice.find("<pre><span class=\"f7 b12\">B</span>"), std::string::npos) << ice;
  EXPECT_NE(ice.find(".b12{background:#FF5555}"), std::string::npos);

  EXPECT_NE(page("NINE.ANS").find("pre{letter-spacing:0.125ch}"), std::string::npos);
}

namespace {

// What a run of `program` leaves: its last bytes of output, its exit status
// and its peak memory. The test keeps little memory of its own when it
// starts the program: a child's peak counts what it had before the exec.
struct MeasuredRun {
  std::string tail;
  int status = -1;
  long peakKilobytes = 0;
};

constexpr const char* kGnuTime = "/usr/bin/time";

MeasuredRun RunMeasured(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  int out[2];
  if (::pipe(out) != 0) return {};
  // Measured by GNU time, which forks the program from its own small
  // image: a child of this test program would carry the test program's
  // peak memory (however large earlier tests made it) across its exec,
  // vforked or forked alike.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  ::posix_spawn_file_actions_addclose(&actions, out[0]);
  ::posix_spawn_file_actions_addclose(&actions, out[1]);
  ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const std::filesystem::path peakFile = folder / "peak.kb";
  std::vector<std::string> measured = {kGnuTime, "-f", "%M", "-o", peakFile.string()};
  measured.insert(measured.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& arg : measured) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
  ::close(out[1]);
  MeasuredRun run;
  char buffer[65536];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.tail.append(buffer, static_cast<std::size_t>(got));
    if (run.tail.size() > 1024) run.tail.erase(0, run.tail.size() - 256);
  }
  ::close(out[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream peak(peakFile);
  peak >> run.peakKilobytes;
  return run;
}

}  // namespace

TEST(Show, AWebPageOfAMillionLinesNeedsOnlyTheScreensMemory) {
  // A display far longer than a screen: the page is written as its rows
  // scroll off, so memory stays that of the screen (aha, the peer, needs
  // 1.4 MB; the whole page in memory took 419 MB).
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kLines = 100000;  // the sanitizers' own memory says nothing here
#else
  constexpr int kLines = 1000000;
#endif
  if (::access(kGnuTime, X_OK) != 0) GTEST_SKIP() << "needs GNU time (apt-get install time)";
  TempDir dir;
  {
    std::ofstream file(dir.path() / "LONG.ANS", std::ios::binary);
    for (int line = 0; line < kLines; ++line) file << kEsc << "[1;3" << line % 8 << "mLine\r\n";
    file << "End";
  }
  const MeasuredRun run = RunMeasured({e2e::BuiltProgram("placardo").string(), "show", "--html", "LONG.ANS"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.tail.find(">End"), std::string::npos) << run.tail;
  EXPECT_TRUE(run.tail.ends_with("</pre>\n</body>\n</html>\n")) << run.tail;
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(run.peakKilobytes, 16 * 1024) << "kilobytes at most";
#endif
}
