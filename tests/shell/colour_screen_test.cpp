#include "shell/colour_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell_fixture.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

using ColourScreen = ShellTest;

// PLCOLOR.SET with the defaults except one colour.
std::string ColourFileWith(int which, const std::string& sequence, int fg, int bg) {
  std::vector<std::string> sequences = {"\x1b[1;37;44m", "\x1b[1;33;41m", "\x1b[1;33;40m", "\x1b[1;33;45m",
                                        "\x1b[1;37;42m"};
  std::vector<std::pair<int, int>> numbers = {{15, 1}, {14, 4}, {14, 0}, {14, 5}, {15, 2}};
  sequences[static_cast<std::size_t>(which - 1)] = sequence;
  numbers[static_cast<std::size_t>(which - 1)] = {fg, bg};
  std::string bytes;
  for (const auto& s : sequences) bytes += s + "\r\n";
  for (const auto& [f, b] : numbers) bytes += ColourNumberLine(f, b);
  return bytes;
}

struct ColourCase {
  std::vector<KeyCode> keys;
  int which;  // 1 name .. 5 frame
  const char* sequence;
  int fg;
  int bg;
};

TEST_F(ColourScreen, PicksAreStoredAndWritten) {
  const std::vector<ColourCase> cases = {
      // BBS Name, WHITE, "WHITE - Bold  ", BLUE.
      {{keys::Enter, "6", "6", "6", "6", "6", "6", keys::Enter, "2", keys::Enter, keys::Enter},
       1,
       "\x1b[0;1;37;44m",
       15,
       1},
      // Banner, RED, "RED - Blink ", BLACK.
      {{keys::Down, keys::Enter, keys::Down, keys::Down, keys::Down, keys::Enter, keys::Down, keys::Down,
        keys::Enter, keys::Up, keys::Enter},
       2,
       "\x1b[0;1;5;31;40m",
       20,
       0},
      // Bulletin, YELLOW, "YELLOW - Bold  ", CYAN.
      {{keys::Down, keys::Down, keys::Enter, keys::Up, keys::Up, keys::Up, keys::Enter, keys::Up, keys::Up,
        keys::Enter, keys::Down, keys::Down, keys::Enter},
       3,
       "\x1b[0;1;33;46m",
       14,
       3},
      // Footer, YELLOW, "BROWN  - Normal", Esc in the background menu.
      {{keys::Up, keys::Up, keys::Enter, keys::Up, keys::Up, keys::Up, keys::Enter, keys::Enter, keys::Esc},
       4,
       "\x1b[0;33;40m",
       6,
       0},
      // Frame, Esc in the colour menu (shown again), BLACK, Esc there (black),
      // WHITE background.
      {{keys::Up, keys::Enter, keys::Esc, keys::Up, keys::Enter, keys::Esc, keys::Up, keys::Up, keys::Enter},
       5,
       "\x1b[0;30;47m",
       0,
       7},
      // Banner, GREEN, Esc in its shades: the colour menu again, then
      // MAGENTA "MAGENTA - Normal", BROWN.
      {{keys::Down, keys::Enter, keys::Down, keys::Enter, keys::Esc, "2", "2", "2", "2", keys::Enter,
        keys::Enter, "8", "8", "8", keys::Enter},
       2,
       "\x1b[0;35;43m",
       5,
       6},
  };
  for (const ColourCase& c : cases) {
    Harness h;
    TempDir d;
    TheSettings() = Settings{};
    loadSettings();
    for (const KeyCode& key : c.keys) h.keys({key});
    colourScreen();
    EXPECT_EQ(h.keysLeft(), 0u) << c.sequence;
    EXPECT_EQ(OpenWindowCount(), 0);
    const std::string expected = ColourFileWith(c.which, c.sequence, c.fg, c.bg);
    EXPECT_EQ(d.read("PLCOLOR.SET"), expected) << FirstDifference(expected, d.read("PLCOLOR.SET"));
  }
}

TEST_F(ColourScreen, SampleShowsTheNewColour) {
  keys({keys::Enter, "6", "6", "6", "6", "6", "6", keys::Enter, "2", keys::Enter, keys::Enter});
  colourScreen();
  const ColourSetting& name = TheSettings().nameColour;
  EXPECT_EQ(name.sequence, "\x1b[0;1;37;44m");
  EXPECT_EQ(name.foreground, 15);
  EXPECT_EQ(name.background, 1);
  // The screen under the window is put back when it closes; the samples are
  // checked while the next command would wait.
  Harness h;
  h.keys({keys::Down, keys::Enter, keys::Down, keys::Down, keys::Down, keys::Enter, keys::Down, keys::Down,
          keys::Enter});
  EXPECT_THROW(colourScreen(), ScriptExhausted);  // waits in the background menu
  EXPECT_EQ(h.attr(18, 2), AttributeFor(15, 1));
  EXPECT_TRUE(h.bytes(17, 1, 80).find("[ Current Color Settings ]") != std::string::npos);
  EXPECT_EQ(h.character(17, 1), 17);  // frame style 5: the arrow corner
  EXPECT_EQ(h.attr(17, 1), AttributeFor(12, 0));
}

TEST_F(ColourScreen, BlinkingSampleAfterThePick) {
  // Banner, RED, "RED - Blink ", BLACK; then a second use waits in its menu.
  keys({keys::Down, keys::Enter, keys::Down, keys::Down, keys::Down, keys::Enter, keys::Down, keys::Down,
        keys::Enter, keys::Up, keys::Enter});
  colourScreen();
  Harness h;
  EXPECT_THROW(colourScreen(), ScriptExhausted);
  EXPECT_EQ(h.attr(19, 2), AttributeFor(20, 0));
  EXPECT_EQ(h.attr(19, 2) & 0x80, 0x80);
  EXPECT_TRUE(h.bytes(8, 1, 80).find("[ Color Selection ]") != std::string::npos);
  EXPECT_TRUE(h.bytes(9, 1, 80).find("BBS Name Color         ") != std::string::npos);
  EXPECT_EQ(h.attr(9, 23), AttributeFor(0, 7));
  EXPECT_EQ(h.attr(10, 23), AttributeFor(15, 1));
}

TEST_F(ColourScreen, EscChangesNothingButRewritesTheFile) {
  dir.write("PLCOLOR.SET", "stale");
  keys({keys::Esc});
  colourScreen();
  EXPECT_EQ(dir.read("PLCOLOR.SET"), DefaultColourFile());
  EXPECT_EQ(TheSettings().nameColour.sequence, "\x1b[1;37;44m");
}

TEST_F(ColourScreen, SamplesLeaveTheNormalColours) {
  showColourSamples();
  EXPECT_EQ(TheScreen().printForeground(), 14);
  EXPECT_EQ(TheScreen().printBackground(), 1);
  EXPECT_EQ(harness.bytes(22, 2, 78), std::string(32, ' ') + "Frame  Color" + std::string(34, ' '));
  EXPECT_EQ(harness.attr(22, 79), AttributeFor(15, 2));
  EXPECT_EQ(harness.attr(22, 80), AttributeFor(7, 0));
}

}  // namespace
