// `placardo show`: display files as a caller's ANSI terminal shows them,
// in the encoding of the user's terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/terminal/locale_glyphs.h"
#include "run_placardo.h"
#include "shell/placardo_command_line.h"
#include "shell/terminal_view.h"
#include "support/harness.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kReset = kEsc + "[0m";

// The glyphs of code page 437, 32 to a row, as a PC draws them, without
// Ctrl-Z (26, "→"): it ends a display file.
const std::vector<std::string> kGlyphRows = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓←∟↔▲▼",   " !\"#$%&'()*+,-./0123456789:;<=>?",
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_", "`abcdefghijklmnopqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

// An ANSI display holding every code once but Ctrl-Z: the clear-screen
// line, then eight coloured rows of 32 codes each (31 in the first).
std::string everyCodeDisplay() {
  std::string display = kEsc + "[2J\r\n";
  for (int row = 0; row < 8; ++row) {
    display += kEsc + "[1;37;44m";
    for (int code = row * 32; code < row * 32 + 32; ++code) {
      if (code != 26) display.push_back(static_cast<char>(code));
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
      {"A\rB\nC\r\n\r\n", "A♪B◙C\n\n"},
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
      {"ANSI_X3.4-1968", 65, "A"},  {"ANSI_X3.4-1968", 0, " "}, {"no such encoding", 196, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437GlyphsIn(c.codeset)[static_cast<std::size_t>(c.code)], c.shown)
        << c.codeset << " " << c.code;
  }
  for (const char* codeset : {"ISO-8859-1", "ANSI_X3.4-1968"}) {
    const auto glyphs = Cp437GlyphsIn(codeset);
    for (int code = 0; code < 256; ++code) {
      const std::string& shown = glyphs[static_cast<std::size_t>(code)];
      ASSERT_FALSE(shown.empty()) << codeset << " " << code;
      for (unsigned char byte : shown) EXPECT_TRUE(byte >= 32 && byte != 127) << codeset << " " << code;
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
            "placardo: SUB: PATH / FILE ACCESS ERROR!\n");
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
