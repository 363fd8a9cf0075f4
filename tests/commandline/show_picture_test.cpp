// `placardo show --png`: a display as the VGA text screen's picture, drawn
// by libansilove, read back here with libpng.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "viewer/caller_screen.h"
#include "viewer/display_web_page.h"
#include "run_placardo.h"
#include "sauce_look.h"
#include "viewer/display_picture.h"
#include "support/harness.h"
#include "support/png_picture.h"
#include "support/tmux_session.h"

namespace {

const std::string kEsc = "\x1b";
const char kBlock = '\xDB';  // a full block: every pixel of the cell in the foreground

#define SKIP_WITHOUT_PICTURES()                                                           \
  do {                                                                                    \
    if (!CanDrawPictures()) GTEST_SKIP() << "libansilove is not installed";               \
    if (!CanReadPng()) GTEST_SKIP() << "the tests were built without libpng (libpng-dev)"; \
  } while (false)

// The colours found in the picture's cell (row, column) of 8 x 16 pixels.
std::set<std::uint32_t> CellColours(const PngPicture& picture, int row, int column, int width = 8) {
  std::set<std::uint32_t> colours;
  for (int y = row * 16; y < row * 16 + 16; ++y) {
    for (int x = column * width; x < column * width + width; ++x) colours.insert(picture.at(x, y));
  }
  return colours;
}

PngPicture PictureOf(const std::string& display, const std::vector<std::string>& extra = {}) {
  TempDir dir;
  dir.write("D.ANS", display);
  std::vector<std::string> args = {"show", "--png", "D.PNG"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("D.ANS");
  const CommandRun run = RunBuilt("placardo", args, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::optional<PngPicture> picture = ReadPng(e2e::ReadBytes(dir.path() / "D.PNG"));
  EXPECT_TRUE(picture.has_value());
  return picture.value_or(PngPicture{});
}

}  // namespace

TEST(ShowPicture, TheCellsOfAScreenInTheirColours) {
  SKIP_WITHOUT_PICTURES();
  std::string display = kEsc + "[2J" + kEsc + "[1;33;44m" + kBlock + " " + kEsc + "[0;31m" + kBlock;
  display += kEsc + "[2;80H" + kEsc + "[1;37m" + kBlock;       // the last column
  display += kEsc + "[3;1H" + kEsc + "[0;5;32;41m" + kBlock + " ";  // blinks: drawn still
  display += kEsc + "[0m\r\n";
  for (int row = 4; row < 31; ++row) display += "\r\n";
  display += "     " + kEsc + "[0;35m" + kBlock + "\x1a" + kEsc + "[44m" + kBlock;  // 31 rows, then the end
  const PngPicture picture = PictureOf(display);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 31 * 16);
  const struct {
    int row;
    int column;
    std::uint32_t colour;
  } cells[] = {
      {0, 0, 0xFFFF55}, {0, 1, 0x0000AA}, {0, 2, 0xAA0000}, {0, 3, 0x000000}, {1, 79, 0xFFFFFF},
      {2, 0, 0x00AA00}, {2, 1, 0xAA0000}, {30, 5, 0xAA00AA}, {30, 6, 0x000000},
  };
  for (const auto& cell : cells) {
    EXPECT_EQ(CellColours(picture, cell.row, cell.column), std::set<std::uint32_t>{cell.colour})
        << "row " << cell.row + 1 << ", column " << cell.column + 1;
  }
}

TEST(ShowPicture, ShowsExactlyTheCellsOfTheCallersScreen) {
  SKIP_WITHOUT_PICTURES();
  // Colours, cursor moves, erasing, wrapping and text, as a display mixes
  // them; every cell of the picture holds only the colours of its cell.
  std::string display = kEsc + "[2J";
  for (int i = 0; i < 60; ++i) {
    display += kEsc + "[" + std::to_string(i % 2) + ";" + std::to_string(30 + i % 8) + ";" +
               std::to_string(40 + (i * 3) % 8) + "m";
    display += (i % 3 == 0 ? std::string(7, kBlock) : "Text " + std::to_string(i));
    if (i % 7 == 0) display += kEsc + "[" + std::to_string(i % 25 + 1) + ";" + std::to_string(i + 1) + "H";
    if (i % 11 == 0) display += kEsc + "[K";
    if (i % 13 == 0) display += "\r\n";
  }
  CallerScreen screen;
  screen.showFile(display);
  const PngPicture picture = PictureOf(display);
  ASSERT_EQ(picture.height, screen.rowCount() * 16);
  for (int row = 0; row < screen.rowCount(); ++row) {
    for (int column = 0; column < kCallerColumns; ++column) {
      const CallerCell cell = screen.cell(row, column);
      const std::uint32_t foreground = DosColour(cell.attribute & 15);
      const std::uint32_t background = DosColour((cell.attribute >> 4) & 7);
      const std::set<std::uint32_t> colours = CellColours(picture, row, column);
      if (cell.character == static_cast<unsigned char>(kBlock)) {
        EXPECT_EQ(colours, std::set<std::uint32_t>{foreground}) << row << "," << column;
      } else if (cell.character == ' ') {
        EXPECT_EQ(colours, std::set<std::uint32_t>{background}) << row << "," << column;
      } else {
        EXPECT_EQ(colours, (std::set<std::uint32_t>{foreground, background})) << row << "," << column;
      }
    }
  }
}

TEST(ShowPicture, NineColumnLettersWhenTheSauceRecordAsksForThem) {
  SKIP_WITHOUT_PICTURES();
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[105] = '\x04';  // TFlags: letter spacing of 9 pixels
  const PngPicture picture = PictureOf(kEsc + "[1;37m\xC4\xDB\x1a" + record);
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 400);
  // The line-drawing characters fill their ninth column, as on the VGA.
  EXPECT_EQ(CellColours(picture, 0, 1, 9), std::set<std::uint32_t>{0xFFFFFF});
  int lineInNinthColumn = 0;
  for (int y = 0; y < 16; ++y) lineInNinthColumn += picture.at(8, y) == 0xFFFFFF ? 1 : 0;
  EXPECT_GT(lineInNinthColumn, 0) << "the horizontal line reaches the ninth column";
}

TEST(ShowPicture, StandardOutputAndFailures) {
  SKIP_WITHOUT_PICTURES();
  TempDir dir;
  dir.write("A.ANS", "A\r\n");
  std::string longDisplay;
  for (int row = 0; row < kMostPictureRows + 1; ++row) longDisplay += "row\r\n";
  dir.write("LONG.ANS", longDisplay);

  const CommandRun out = RunBuilt("placardo", {"show", "--png", "-", "A.ANS"}, dir.path());
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(out.out.starts_with("\x89PNG\r\n")) << out.out.substr(0, 8);
  const std::optional<PngPicture> picture = ReadPng(out.out);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, 640);

  const struct {
    std::vector<std::string> args;
    std::string err;
  } failures[] = {
      {{"show", "--png", "X.PNG", "MISSING.ANS"}, "placardo: MISSING.ANS: FILE NOT FOUND!\n"},
      {{"show", "--png", "NOWHERE/X.PNG", "A.ANS"}, "placardo: NOWHERE/X.PNG: PATH NOT FOUND!\n"},
      {{"show", "--png", "X.PNG", "LONG.ANS"},
       "placardo: LONG.ANS: the display has 4001 rows; a picture holds at most 4000\n"},
  };
  for (const auto& failure : failures) {
    const CommandRun run = RunBuilt("placardo", failure.args, dir.path());
    EXPECT_EQ(run.status, 1) << failure.err;
    EXPECT_EQ(run.err, failure.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"A.ANS", "LONG.ANS"}));
}

namespace {

// Art of our own as an editor on Unix saves it: bare LF line ends,
// colours, bright, blink, a move right and a row longer than the screen.
std::string BareLineFeedArt() {
  std::string art = kEsc + "[2J" + kEsc + "[1;33;44m" + std::string(3, kBlock) + " Herald " + kEsc + "[0m\n";
  art += kEsc + "[0;5;32;41m blink " + kEsc + "[0;36m" + kEsc + "[4Cmoved\n";
  art += kEsc + "[1;31m" + std::string(86, '\xB1') + "\n";
  art += kEsc + "[0;35;47m\xC9\xCD\xCD\xBB" + kEsc + "[0m\n\n";
  art += kEsc + "[1;37;44mlast" + kEsc + "[0m\n";
  return art;
}

}  // namespace

TEST(ShowPicture, TheSauceRecordsLookAndBlinkDrawnStill) {
  SKIP_WITHOUT_PICTURES();
  // Blink on black drawn still on black, not on dark grey; with the record's
  // iCE flag (TFlags bit 0) the blinking backgrounds are the bright ones.
  const std::string art = kEsc + "[0;5;37;40m A" + kEsc + "[0;5;37;41m B" + std::string(95, 'w');
  const PngPicture still = PictureOf(art);
  EXPECT_EQ(still.width, 640);
  EXPECT_EQ(CellColours(still, 0, 0), std::set<std::uint32_t>{0x000000});
  EXPECT_EQ(CellColours(still, 0, 2), std::set<std::uint32_t>{0xAA0000});
  const PngPicture ice = PictureOf(WithLook(art, 0, 0x01));
  EXPECT_EQ(CellColours(ice, 0, 0), std::set<std::uint32_t>{0x555555});
  EXPECT_EQ(CellColours(ice, 0, 2), std::set<std::uint32_t>{0xFF5555});
  const PngPicture wide = PictureOf(WithLook(art, 100, 0x00));
  EXPECT_EQ(wide.width, 800);
  EXPECT_EQ(CellColours(wide, 0, 98), (std::set<std::uint32_t>{0xAA0000, 0xAAAAAA})) << "w in column 99";
  EXPECT_EQ(CellColours(wide, 1, 0), std::set<std::uint32_t>{0x000000}) << "nothing wrapped";
}

TEST(ShowPicture, DrawsAsTheAnsiloveProgramDrawsTheSameFile) {
  SKIP_WITHOUT_PICTURES();
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0) GTEST_SKIP() << "ansilove is not installed";
  // The reference: Debian's ansilove program reading the file itself, with
  // -S for the SAUCE record's width, iCE colours and letter spacing
  // (libansilove's src/loaders/ansi.c: LF starts a new row, CR is nothing).
  // Its picture ends with the last row drawn; the page goes on to 25 rows
  // of black.
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"bare LF art", BareLineFeedArt()},
      {"CR LF art", kEsc + "[2J" + kEsc + "[1;32mgreen" + kEsc + "[0m\r\n" + kEsc + "[3;10H" + kEsc + "[44mplaced\r\n"},
      {"iCE colours", WithLook(BareLineFeedArt(), 80, 0x01)},
      {"100 columns", WithLook(BareLineFeedArt() + std::string(120, 'x') + "\n", 100, 0x00)},
      {"9-pixel letters", WithLook(BareLineFeedArt(), 80, 0x04)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("ART.ANS", c.file);
    const e2e::CommandResult reference = e2e::RunCommand("cd " + e2e::ShellQuoted(dir.path().string()) +
                                                         " && ansilove -S -o REF.PNG ART.ANS 2>&1");
    ASSERT_EQ(reference.status, 0) << reference.output;
    const CommandRun ours = RunBuilt("placardo", {"show", "--png", "OURS.PNG", "ART.ANS"}, dir.path());
    ASSERT_EQ(ours.status, 0) << ours.err;
    const std::optional<PngPicture> expected = ReadPng(e2e::ReadBytes(dir.path() / "REF.PNG"));
    const std::optional<PngPicture> drawn = ReadPng(e2e::ReadBytes(dir.path() / "OURS.PNG"));
    ASSERT_TRUE(expected.has_value() && drawn.has_value());
    ASSERT_EQ(drawn->width, expected->width);
    ASSERT_GE(drawn->height, expected->height);
    const int width = c.file.find("SAUCE00") != std::string::npos && c.file[c.file.size() - 128 + 105] == '\x04' ? 9 : 8;
    for (int row = 0; row < drawn->height / 16; ++row) {
      for (int column = 0; column < drawn->width / width; ++column) {
        for (int y = row * 16; y < row * 16 + 16; ++y) {
          for (int x = column * width; x < column * width + width; ++x) {
            const std::uint32_t pixel = y < expected->height ? expected->at(x, y) : 0x000000;
            ASSERT_EQ(drawn->at(x, y), pixel) << "row " << row + 1 << ", column " << column + 1;
          }
        }
      }
    }
  }
}
