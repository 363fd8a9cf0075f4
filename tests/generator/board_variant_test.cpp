// The board variant: the ANSI display in a board's own colour codes, read
// back here by each board's published rules and compared cell by cell with
// the ANSI file on a caller's screen.
// - Ctrl-A: Synchronet's ctrl_a() (src/sbbs3/con_out.cpp) and the wiki page
//   custom:ctrl-a_codes: K R G Y B M C W the foreground, 0-7 the background
//   (0 black, 1 red, 2 green, 3 brown, 4 blue, 5 magenta, 6 cyan, 7 white),
//   H bright, I blink, N normal, L clear screen, A a Ctrl-A.
// - Pipe: Mystic's and Renegade's pipe codes: |00-|15 the foreground,
//   |16-|23 the background, |24-|31 the background with blink, || a |,
//   |CL clear screen.
// - PCBoard: @X and the attribute as two hex digits, @CLS@ clear screen.
// The board sends its caller the ANSI sequence of each colour; those are
// drawn on the caller's screen model.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "viewer/caller_screen.h"
#include "generator_fixture.h"

namespace {

const std::string kEsc = "\x1b";

// The ANSI sequence a board sends for a PC attribute.
std::string SentColour(unsigned attribute) {
  static constexpr std::array<char, 8> kAnsiOfPc = {'0', '4', '2', '6', '1', '5', '3', '7'};
  std::string sequence = kEsc + "[0;";
  if ((attribute & 0x08) != 0) sequence += "1;";
  if ((attribute & 0x80) != 0) sequence += "5;";
  sequence += std::string("3") + kAnsiOfPc[attribute & 7] + ";4" + kAnsiOfPc[(attribute >> 4) & 7] + "m";
  return sequence;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What the board sends for its file: every code as the ANSI sequence of
// the colour it leaves, or the clear-screen sequence.
std::string SentByBoard(const std::string& file, CodeFormat format) {
  std::string sent;
  unsigned colour = 0x07;
  const auto set = [&](unsigned attribute) {
    colour = attribute & 0xFF;
    sent += SentColour(colour);
  };
  for (std::size_t at = 0; at < file.size(); ++at) {
    const char c = file[at];
    const std::string_view rest = std::string_view(file).substr(at);
    if (format == CodeFormat::CtrlA && c == '\x01' && at + 1 < file.size()) {
      const char code = file[++at];
      static constexpr std::string_view kLetters = "KBGCRMYW";
      static constexpr std::string_view kDigits = "04261537";  // Synchronet's digit of each PC background
      if (kLetters.find(code) != std::string_view::npos) {
        set((colour & 0xF8) | static_cast<unsigned>(kLetters.find(code)));
      } else if (code >= '0' && code <= '7') {
        set((colour & 0x8F) | static_cast<unsigned>(kDigits.find(code)) << 4);
      } else if (code == 'H') {
        set(colour | 0x08);
      } else if (code == 'I') {
        set(colour | 0x80);
      } else if (code == 'N') {
        set(0x07);
      } else if (code == 'L') {
        sent += kEsc + "[2J";
      } else if (code == 'A') {
        sent += '\x01';
      }
      continue;
    }
    if (format == CodeFormat::Pipe && c == '|') {
      if (rest.starts_with("||")) {
        sent += '|';
        ++at;
        continue;
      }
      if (rest.starts_with("|CL")) {
        sent += kEsc + "[2J";
        at += 2;
        continue;
      }
      if (rest.size() >= 3 && std::isdigit(static_cast<unsigned char>(rest[1])) != 0 &&
          std::isdigit(static_cast<unsigned char>(rest[2])) != 0) {
        const unsigned value = static_cast<unsigned>((rest[1] - '0') * 10 + (rest[2] - '0'));
        if (value < 16) set((colour & 0xF0) | value);
        if (value >= 16 && value < 24) set((colour & 0x0F) | (value - 16) << 4);
        if (value >= 24 && value < 32) set((colour & 0x0F) | 0x80 | (value - 24) << 4);
        if (value < 32) {
          at += 2;
          continue;
        }
      }
    }
    if (format == CodeFormat::PcBoard && c == '@') {
      if (rest.starts_with("@CLS@")) {
        sent += kEsc + "[2J";
        at += 4;
        continue;
      }
      if (rest.size() >= 4 && rest[1] == 'X' && Hex(rest[2]) >= 0 && Hex(rest[3]) >= 0) {
        set(static_cast<unsigned>(Hex(rest[2]) << 4 | Hex(rest[3])));
        at += 3;
        continue;
      }
    }
    sent += c;
  }
  return sent;
}

std::vector<CallerCell> CellsOf(const std::string& display) {
  CallerScreen screen;
  screen.showFile(display);
  std::vector<CallerCell> cells;
  for (int row = 0; row < screen.rowCount(); ++row) {
    for (int column = 0; column < kCallerColumns; ++column) cells.push_back(screen.cell(row, column));
  }
  return cells;
}

// A bulletin with every kind of colour and the characters each board reads
// as codes: read with ANSI and Ctrl-A codes, so that "|12", "||" and "@X1F"
// stay text.
const std::string kBulletin =
    "\x1b[1;33;44mBright\x1b[0m plain \x1b[5;31;42mblink\x1b[0m \x1b[7mreversed\x1b[0m\r\n"
    "\x01R\x01" "6red on cyan\x01N pipes |12 || | and mail@X1Fbox @X and @\r\n"
    "a Ctrl-A: \x01" "A, \x01H\x01I\x01" "7bright blinking grey\r\n"
    "\x1b[30;40mblack on black\x1b[0m, \x1b[1;5;37;47mblinking white on grey\r\n"
    "\x1b[94;102m aixterm \x1b[0m tail\r\n";

class BoardVariant : public GeneratorTest {
 protected:
  DisplayJob boardJob(CodeFormat format, WriteMode mode) const {
    DisplayJob display = job(InternalStyle{4}, mode);
    display.codes = CodeFormats().with(CodeFormat::Ansi).with(CodeFormat::CtrlA);
    display.variants.board = VariantOutput::File;
    display.paths.board = folder() + "/OUT.BRD";
    display.boardCodes = format;
    return display;
  }
};

}  // namespace

TEST_F(BoardVariant, ReadByTheBoardsRulesItShowsTheCellsOfTheAnsiFile) {
  dir.write("BULL.TXT", kBulletin);
  for (const CodeFormat format : {CodeFormat::CtrlA, CodeFormat::Pipe, CodeFormat::PcBoard}) {
    SCOPED_TRACE(static_cast<int>(format));
    MakeDisplay(boardJob(format, WriteMode::New));
    const std::string board = dir.read("OUT.BRD");
    EXPECT_EQ(board.find('\x1b'), std::string::npos);
    std::vector<CallerCell> expected = CellsOf(ansi());
    if (format == CodeFormat::PcBoard) {
      // @X00 and @XFF save and restore on PCBoard: black on black comes as
      // blinking black on black, blinking white on grey as white on grey.
      for (CallerCell& cell : expected) {
        if (cell.attribute == 0x00) cell.attribute = 0x80;
        if (cell.attribute == 0xFF) cell.attribute = 0x7F;
      }
    }
    const std::vector<CallerCell> shown = CellsOf(SentByBoard(board, format));
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t cell = 0; cell < shown.size(); ++cell) {
      ASSERT_EQ(shown[cell], expected[cell]) << "row " << cell / 80 + 1 << ", column " << cell % 80 + 1 << "\n"
                                             << board;
    }
  }
}

TEST_F(BoardVariant, AnAddedDisplayGoesOnInTheSameSet) {
  dir.write("BULL.TXT", "\x1b[1;31mfirst\r\n");
  MakeDisplay(boardJob(CodeFormat::Pipe, WriteMode::New));
  const std::string first = dir.read("OUT.BRD");
  dir.write("BULL.TXT", "\x1b[1;32msecond |\r\n");
  MakeDisplay(boardJob(CodeFormat::Pipe, WriteMode::Added));
  const std::string both = dir.read("OUT.BRD");
  ASSERT_TRUE(both.starts_with(first));
  EXPECT_EQ(CellsOf(SentByBoard(both, CodeFormat::Pipe)), CellsOf(ansi()));
  EXPECT_NE(both.find("|10|16second ||"), std::string::npos) << both;
  EXPECT_FALSE(dir.exists("OUT.BRD.tmp"));
}

TEST_F(BoardVariant, NotAskedForNoFileIsWritten) {
  dir.write("BULL.TXT", "plain\r\n");
  MakeDisplay(job(InternalStyle{4}, WriteMode::New));
  EXPECT_TRUE(dir.exists("OUT.ANS"));
  EXPECT_FALSE(dir.exists("OUT.BRD"));
}
