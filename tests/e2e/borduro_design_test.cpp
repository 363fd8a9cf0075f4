// borduro end to end on a real terminal: a style designed with the keys a
// person presses, saved, and the terminal handed back as it was.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

using e2e::TmuxSession;

// A three-frame style designed with the keys a person presses: the F2 chart
// over a half-typed field, colours picked from the menus (one through Esc in
// the black shades and one through Esc in the background menu), "End", "Save
// It" and "Exit". The file and the terminal modes are checked afterwards.
TEST(BorduroOnTerminal, DesignsAThreeFrameStyleSavesItAndRestoresTheTerminal) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("borduro");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("borduro-design");

  TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()), {.folder = folder.path()}));
  auto numbers = [&](std::initializer_list<const char*> entries) {
    for (const char* number : entries) {
      pane.text(number);
      pane.keys("Enter");
    }
  };
  ASSERT_TRUE(pane.walk({{.shows = "Borduro! v1.0"},
                         {.keys = "Enter", .shows = "Create Style"},
                         {.keys = "Enter", .shows = "5 Frames"},
                         {.keys = "Down Down Enter", .shows = "3. This style will contain 3 frames!!"},
                         {.typed = "tri", .keys = "Enter", .shows = "FRAME Definition - OUTER Frame"},
                         // The chart over a half-typed field; the field goes on where it was.
                         {.typed = "20", .keys = "F2", .shows = "VixoStyle Character"}}));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("VixoStyle Character"));
  pane.text("1");
  pane.keys("Enter");
  numbers({"187", "205", "205", "186", "186", "200", "188"});
  ASSERT_TRUE(pane.waitForText("Make Changes? (Y/N):"));
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("FRAME Definition - 2nd Frame"));
  numbers({"218", "191", "196", "196", "179", "179", "192", "217"});
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("FRAME Definition - INNER Frame"));
  numbers({"254", "254", "223", "220", "221", "222", "254", "254"});
  ASSERT_TRUE(pane.walk({
      {.keys = "Enter", .shows = "Style Display Blackboard - 3 Frames"},
      // Frame 1's top-left corner: WHITE, "WHITE - Bold", BLUE.
      {.shows = "Frame 1/3"},
      {.keys = "Enter", .shows = "FG Colors"},
      {.keys = "Down Down Down Down Down Down Enter", .shows = "WHITE - Bold"},
      {.keys = "Down Enter", .shows = "BG Colors"},
      // The text: YELLOW, "YELLOW - Bold", Esc in the background menu (black).
      {.keys = "Enter", .shows = "Frame 1/3"},
      {.keys = "Up Up Up Enter", .shows = "FG Colors"},
      {.keys = "Down Down Down Down Down Enter", .shows = "YELLOW - Bold"},
      {.keys = "Down Down Enter", .shows = "BG Colors"},
      // Frame 3's top line: BLACK, Esc in its shades (black), GREEN.
      {.keys = "Escape", .shows = "Frame 1/3"},
      {.keys = "Up Enter", .shows = "Frame 3/3"},
      {.keys = "Down Down Enter", .shows = "FG Colors"},
      {.keys = "Up Enter", .shows = "GREY  - Normal"},
      {.keys = "Escape", .shows = "BG Colors"},
      {.keys = "Down Enter", .shows = "Frame 3/3"},
      {.keys = "Up Enter", .shows = "Save It"},  // "End"
      {.keys = "Down Enter", .shows = "Create Style"},
  }));
  pane.keys("Up Enter");  // "Exit"
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();

  // The last screen is written out again when the terminal is handed back;
  // the shell's own output may scroll its top line up by a row or two.
  const std::string screen = pane.screenWithHistory();
  EXPECT_NE(screen.find("EXITED:0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Thanks for using this VixoStyle Border Works Product!"), std::string::npos)
      << screen;
  EXPECT_FALSE(pane.terminalModesBefore().empty());
  EXPECT_EQ(pane.terminalModesAfter(), pane.terminalModesBefore()) << "the terminal modes were not restored";

  const std::string white = "\x1b[0;1;37;44m";
  const std::string yellow = "\x1b[0;1;33;40m";
  const std::string black = "\x1b[0;1;30;42m";
  auto quoted = [](const std::string& field) { return "\"" + field + "\"\r\n"; };
  auto run = [](int frame, char c) { return std::string(static_cast<std::size_t>(79 - 2 * frame), c); };
  const std::string expected = "3\r\n" + quoted(white + "\xC9" + run(1, '\xCD') + "\xBB") + quoted("\xBA") +
                               quoted("\xBA") + quoted("\xC8" + run(1, '\xCD') + "\xBC") + quoted(yellow) +
                               quoted("\xDA" + run(2, '\xC4') + "\xBF") + quoted("\xB3") + quoted("\xB3") +
                               quoted("\xC0" + run(2, '\xC4') + "\xD9") +
                               quoted("\xFE" + black + run(3, '\xDF') + "\xFE") + quoted("\xDD") +
                               quoted("\xDE") + quoted("\xFE" + run(3, '\xDC') + "\xFE");
  EXPECT_EQ(e2e::ReadBytes(folder.path() / "TRI.STY"), expected);
}

}  // namespace
