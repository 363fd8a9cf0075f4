// Whole external-style generations driven by keys: the style list of
// PLSTYLE.CFG, a style file of three frames, new and added displays.

#include <array>
#include <string>

#include "generate_fixture.h"
#include "shell/generate_display.h"
#include "support/screen_file.h"
#include "toolkit/windows.h"

namespace {

const std::string R = "\x1b[0;30;40m";
const std::string kCrLf = "\r\n";

struct Frame {
  std::string top, left, right, bottom;
};

// Three nested frames, each drawn in its own colour, and a text colour that
// differs from the configured bulletin colour.
const std::array<Frame, 3> kFrames = {{
    {"\x1b[1;31;40m\xC9" + std::string(77, '\xCD') + "\xBB", "\x1b[1;31;40m\xBA", "\x1b[1;31;40m\xBA",
     "\x1b[1;31;40m\xC8" + std::string(77, '\xCD') + "\xBC"},
    {"\x1b[1;32;40m\xDA" + std::string(75, '\xC4') + "\xBF", "\x1b[1;32;40m\xB3", "\x1b[1;32;40m\xB3",
     "\x1b[1;32;40m\xC0" + std::string(75, '\xC4') + "\xD9"},
    {"\x1b[0;34;40m" + std::string(75, '\xB1'), "\x1b[0;34;40m\xB1", "\x1b[0;34;40m\xB1",
     "\x1b[0;34;40m" + std::string(75, '\xB1')},
}};
const std::string kTextColour = "\x1b[0;36;40m";

std::string Quoted(const std::string& field) { return "\"" + field + "\"" + kCrLf; }

std::string ThreeFrameStyleFile() {
  std::string bytes = "3" + kCrLf;
  auto frame = [&](const Frame& f) {
    bytes += Quoted(f.top) + Quoted(f.left) + Quoted(f.right) + Quoted(f.bottom);
  };
  frame(kFrames[0]);
  bytes += Quoted(kTextColour);
  frame(kFrames[1]);
  frame(kFrames[2]);
  return bytes;
}

// The ANSI rows of one three-frame display after its start rows.
std::string ThreeFrameBody(bool newDisplay, const Settings& s) {
  const Frame &f1 = kFrames[0], &f2 = kFrames[1], &f3 = kFrames[2];
  std::string d;
  d += s.bannerColour.sequence + std::string(24, ' ') + "     Hot Off The Keyboard!     " +
       std::string(24, ' ') + R + kCrLf;
  d += f1.top + R + kCrLf;
  d += f1.left + f2.top + f1.right + kCrLf;
  d += f1.left + f2.left + f3.top + f2.right + f1.right + (newDisplay ? "" : R) + kCrLf;
  const std::string lines[] = {
      "Welcome to the Night Owl!" + std::string(48, ' '),
      "New files arrived this week." + std::string(45, ' '),
      std::string(40, 'a') + std::string(33, 'b'),
  };
  for (const std::string& t : lines)
    d += f1.left + f2.left + f3.left + kTextColour + t + f3.right + f2.right + f1.right + R + kCrLf;
  d += f1.left + f2.left + f3.bottom + f2.right + f1.right + R + kCrLf;
  d += f1.left + f2.bottom + f1.right + R + kCrLf;
  d += f1.bottom + R + kCrLf;
  d += s.footerColour.sequence + std::string(30, ' ') + " [ Call again soon ] " + std::string(28, ' ') + R +
       kCrLf;
  return d;
}

std::string SingleTitleRows(const Settings& s) {
  const std::string name = std::string(16, ' ') + "Night Owl BBS" + std::string(16, ' ');
  return s.nameColour.sequence + "\xDA" + std::string(77, '\xC4') + "\xBF" + R + kCrLf +
         s.nameColour.sequence + "\xB3" + std::string(16, ' ') + name + std::string(16, ' ') + "\xB3" + R +
         kCrLf + s.nameColour.sequence + "\xC0" + std::string(77, '\xC4') + "\xD9" + R + kCrLf;
}

class ExternalGenerate : public GenerateTest {
 protected:
  ExternalGenerate() {
    std::string list = Quoted("<NULL>") + Quoted("FRAMES3") + Quoted("");
    for (int slot = 4; slot <= 20; ++slot) list += Quoted("<NULL>");
    dir.write("PLSTYLE.CFG", list);
    dir.write("frames3.sty", ThreeFrameStyleFile());
  }

  // Keys of an external generation from the chooser to the style menu's
  // slot; `mode` 1 new (with the Single title frame) or 2 added.
  void externalGeneration(int slot, int mode) {
    chooseTheText();
    pick(2);
    keys({keys::Enter, keys::Enter, keys::Enter});  // ANSI path, banner, footer
    pick(slot);
    pick(mode);
    if (mode == 1) pick(2);
  }
};

}  // namespace

TEST_F(ExternalGenerate, ThreeFramesNewThenAddedWriteTheAnsiFileOnly) {
  dir.write("OUT/BULL.MON", "old mono\r\n");
  dir.write("OUT/BULL.TXT", "old text\r\n");
  externalGeneration(2, 1);
  GenerateDisplay();
  EXPECT_EQ(OpenWindowCount(), 0);
  externalGeneration(2, 2);
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(OpenWindowCount(), 0);

  const Settings& s = TheSettings();
  const std::string expected =
      "\x1b[2J" + kCrLf + SingleTitleRows(s) + ThreeFrameBody(true, s) + kCrLf + ThreeFrameBody(false, s);
  EXPECT_BYTES(expected, dir.read("OUT/BULL.ANS"));
  EXPECT_EQ(dir.read("OUT/BULL.MON"), "old mono\r\n");
  EXPECT_EQ(dir.read("OUT/BULL.TXT"), "old text\r\n");
  EXPECT_EQ(s.bulletinColour.sequence, kTextColour);
}

TEST_F(ExternalGenerate, TheStyleTextColourStaysForALaterInternalDisplay) {
  externalGeneration(2, 1);
  GenerateDisplay();
  internalGeneration(5, WriteMode::New, 2);
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  const std::string ansi = dir.read("OUT/BULL.ANS");
  EXPECT_NE(ansi.find("\xB3" + kTextColour + " Welcome to the Night Owl!"), std::string::npos);
  EXPECT_EQ(ansi.find(startSettings.bulletinColour.sequence + " Welcome"), std::string::npos);
}

TEST_F(ExternalGenerate, TheStyleMenuListsTheSlotsAsRead) {
  chooseTheText();
  pick(2);
  keys({keys::Enter, keys::Enter, keys::Enter});
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  // Twenty items from row 4, the empty slot as an empty item.
  EXPECT_EQ(harness.bytes(6, 49, 26), std::string(26, ' '));
  EXPECT_TRUE(ScreenMatchesFile("placardo_external_style_menu"));
  EXPECT_EQ(harness.character(24, 48), 0xD4) << "bottom border below item 20";
}

TEST_F(ExternalGenerate, TheAnsiPathTypedStaysAndOnlyThatFileIsWritten) {
  chooseTheText();
  pick(2);
  keys({keys::CtrlEnd});
  type("out\\ext.ans");
  keys({keys::Enter, keys::Enter, keys::Enter});
  pick(2);
  pick(2);  // added: the file is created when missing
  GenerateDisplay();
  EXPECT_EQ(TheSettings().ansiFile, "OUT\\EXT.ANS");
  EXPECT_EQ(dir.read("OUT/EXT.ANS"), kCrLf + ThreeFrameBody(false, TheSettings()));
  EXPECT_FALSE(dir.exists("OUT/BULL.ANS"));
}
