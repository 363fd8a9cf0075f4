// `placardo show --html` in a real browser: Debian's headless Chromium
// loads the page of a generated Herald display; its screenshot has the
// border and the text in their colours at their cells, and the text that
// looks like markup is text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/png_picture.h"
#include "support/tmux_session.h"

namespace {

bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// Chromium without a profile of the user's, updates, networking or a GPU;
// its sandbox cannot start as root, where the test then runs without it.
std::string Chromium(const e2e::fs::path& folder) {
  std::string command = "timeout 120 chromium --headless --disable-gpu --no-first-run "
                        "--disable-background-networking --disable-component-update --disable-sync "
                        "--hide-scrollbars --force-device-scale-factor=1 --user-data-dir=" +
                        e2e::ShellQuoted((folder / "profile").string());
  if (::geteuid() == 0) command += " --no-sandbox";
  return command;
}

struct Colour {
  std::uint32_t rgb;
  const char* name;
};
constexpr Colour kBlack{0x000000, "black"};
constexpr Colour kBlue{0x0000AA, "blue"};
constexpr Colour kGreen{0x00AA00, "green"};
constexpr Colour kRed{0xAA0000, "red"};
constexpr Colour kMagenta{0xAA00AA, "magenta"};
constexpr Colour kYellow{0xFFFF55, "yellow"};
constexpr Colour kWhite{0xFFFFFF, "white"};

int Distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

// Where the screenshot has the page's cells: a row and a column apart by
// the pitch of the font the browser chose.
struct Grid {
  double columnPitch = 0;
  double rowPitch = 0;
};

// The pixels of cell (row, column), 0-based, without its outermost pixels
// (a neighbour's edge may blend into them).
std::vector<std::uint32_t> CellPixels(const PngPicture& shot, const Grid& grid, int row, int column) {
  std::vector<std::uint32_t> pixels;
  const int left = static_cast<int>(column * grid.columnPitch) + 1;
  const int right = static_cast<int>((column + 1) * grid.columnPitch) - 1;
  const int top = static_cast<int>(row * grid.rowPitch) + 1;
  const int bottom = static_cast<int>((row + 1) * grid.rowPitch) - 1;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) pixels.push_back(shot.at(x, y));
  }
  return pixels;
}

// A blank cell is its background throughout; a glyph's cell is partly its
// background, with some pixels in (or near, where thin lines are smoothed)
// its foreground.
void ExpectCell(const PngPicture& shot, const Grid& grid, int row, int column, Colour background,
                std::optional<Colour> foreground) {
  const std::vector<std::uint32_t> pixels = CellPixels(shot, grid, row, column);
  ASSERT_FALSE(pixels.empty());
  std::size_t inBackground = 0;
  int nearestForeground = 255;
  for (std::uint32_t pixel : pixels) {
    if (pixel == background.rgb) ++inBackground;
    if (foreground) nearestForeground = std::min(nearestForeground, Distance(pixel, foreground->rgb));
  }
  const std::string where = "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
  if (!foreground) {
    EXPECT_EQ(inBackground, pixels.size()) << where << " is all " << background.name;
    return;
  }
  EXPECT_GT(inBackground, pixels.size() / 5) << where << " is partly " << background.name;
  EXPECT_LE(nearestForeground, 64) << where << " has " << foreground->name << " in it";
}

}  // namespace

TEST(ShowPageInBrowser, AHeraldDisplayInItsColoursWithTheMarkupOfItsTextAsText) {
  if (!HaveChromium()) GTEST_SKIP() << "chromium is not installed";
  if (!CanReadPng()) GTEST_SKIP() << "the tests were built without libpng (libpng-dev)";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("show-browser");
  e2e::WriteBytes(folder.path() / "NEWS.TXT",
                  "Welcome back, callers!\r\n<script>alert('x')</script> & friends\r\nLast line\r\n");
  const std::string placardo = "cd " + e2e::ShellQuoted(folder.path().string()) + " && " +
                               e2e::ShellQuoted(program.string());
  // The default colours: the title white on blue, the banner yellow on red,
  // the frame white on green, the text yellow on black, the footer yellow
  // on magenta.
  ASSERT_EQ(e2e::RunCommand(placardo + " generate --style herald --title double --ansi HERALD.ANS"
                                       " --mono HERALD.MON --text HERALD.TXT NEWS.TXT")
                .status,
            0);
  ASSERT_EQ(e2e::RunCommand(placardo + " show --html HERALD.ANS > PAGE.HTML").status, 0);
  const std::string page = "file://" + (folder.path() / "PAGE.HTML").string();

  const e2e::CommandResult dom =
      e2e::RunCommand(Chromium(folder.path()) + " --dump-dom " + e2e::ShellQuoted(page) + " 2>/dev/null");
  ASSERT_EQ(dom.status, 0);
  EXPECT_NE(dom.output.find("&lt;script&gt;alert('x')&lt;/script&gt; &amp; friends"), std::string::npos)
      << dom.output;
  EXPECT_EQ(dom.output.find("<script"), std::string::npos);
  EXPECT_NE(dom.output.find("<title>HERALD.ANS</title>"), std::string::npos);
  EXPECT_NE(dom.output.find("⌡☼⌡"), std::string::npos) << "the Herald marks, the sun among them";

  const e2e::fs::path shotPath = folder.path() / "SHOT.PNG";
  const e2e::CommandResult shooting =
      e2e::RunCommand(Chromium(folder.path()) + " --window-size=800,600 --screenshot=" +
                      e2e::ShellQuoted(shotPath.string()) + " " + e2e::ShellQuoted(page) + " >/dev/null 2>&1");
  ASSERT_EQ(shooting.status, 0);
  const std::optional<PngPicture> shot = ReadPng(e2e::ReadBytes(shotPath));
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, 800);

  // The grid from the page itself: the banner row (row 5, below the empty
  // row the clear-screen line leaves and the three rows of the title) is
  // red from the left edge across its 79 columns; the title above it is
  // blue.
  int firstRed = -1;
  for (int y = 0; y < shot->height && firstRed < 0; ++y) {
    if (shot->at(0, y) == kRed.rgb) firstRed = y;
  }
  ASSERT_GT(firstRed, 0) << "no banner row";
  const int bannerMiddle = firstRed + 3;
  int lastRed = -1;
  for (int x = 0; x < shot->width; ++x) {
    if (shot->at(x, bannerMiddle) == kRed.rgb) lastRed = x;
  }
  const Grid grid{(lastRed + 1) / 79.0, firstRed / 4.0};
  ASSERT_GT(grid.columnPitch, 5);
  ASSERT_GT(grid.rowPitch, 10);

  // Rows (0-based): 1-3 the title, 4 the banner, 5 the frame's top, 6-8 the
  // text rows between their marks (⌡☼⌡ and ⌠☼⌠), 9 the bottom, 10 the
  // footer.
  ExpectCell(*shot, grid, 0, 40, kBlack, std::nullopt);
  ExpectCell(*shot, grid, 1, 0, kBlue, kWhite);  // ╔
  ExpectCell(*shot, grid, 2, 5, kBlue, std::nullopt);
  ExpectCell(*shot, grid, 2, 0, kBlue, kWhite);  // ║
  ExpectCell(*shot, grid, 4, 10, kRed, std::nullopt);
  ExpectCell(*shot, grid, 5, 0, kGreen, kWhite);  // ┌
  ExpectCell(*shot, grid, 6, 0, kGreen, kWhite);  // ⌡
  ExpectCell(*shot, grid, 6, 1, kGreen, kWhite);  // ☼
  ExpectCell(*shot, grid, 6, 3, kBlack, kYellow);  // W
  ExpectCell(*shot, grid, 6, 40, kBlack, std::nullopt);
  ExpectCell(*shot, grid, 7, 3, kBlack, kYellow);  // <
  ExpectCell(*shot, grid, 7, 77, kGreen, kWhite);  // ☼ of the right mark
  ExpectCell(*shot, grid, 9, 78, kGreen, kWhite);  // ┘
  ExpectCell(*shot, grid, 10, 2, kMagenta, std::nullopt);
  ExpectCell(*shot, grid, 10, 79, kBlack, std::nullopt);  // the 80th column stays empty
  ExpectCell(*shot, grid, 20, 40, kBlack, std::nullopt);
}
