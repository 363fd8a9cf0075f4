// Opening an existing style file in the editor: the file read back into
// the draft, the blackboard straight after the title windows, and the file
// saved again byte for byte.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "borduro_script.h"
#include "support/headless_backend.h"
#include "styleeditor/borduro_app.h"
#include "styleeditor/borduro_command_line.h"
#include "styleeditor/style_draft.h"
#include "styleeditor/style_file.h"
#include "styleeditor/style_file_reader.h"
#include "styleeditor_samples.h"
#include "support/harness.h"
#include "toolkit/cells.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kRedOnGreen = kEsc + "[0;1;31;42m";   // RED - Bold on GREEN
const std::string kCyanOnBlack = kEsc + "[0;36;40m";    // CYAN - Normal on BLACK
const std::string kGreyOnBlue = kEsc + "[0;1;30;44m";   // borduro's bold black
const std::string kBlinkBlue = kEsc + "[0;1;5;34;47m";  // BLUE - Blink on WHITE

// One frame of a fixture: the eight characters in element order and the
// colour in front of each (empty: never picked).
struct FixtureFrame {
  std::array<unsigned char, 8> characters;
  std::array<std::string, 8> colours;
};

std::string field(const std::string& bytes) { return "\"" + bytes + "\"\r\n"; }

// The style file for frames, written out by hand from the file's layout.
std::string styleFile(const std::vector<FixtureFrame>& frames, const std::string& textColour) {
  std::string bytes = std::to_string(frames.size()) + "\r\n";
  for (std::size_t k = 1; k <= frames.size(); ++k) {
    const FixtureFrame& f = frames[k - 1];
    const auto c = [&](int e) {
      return f.colours[static_cast<std::size_t>(e)] +
             static_cast<char>(f.characters[static_cast<std::size_t>(e)]);
    };
    const std::size_t run = 79 - 2 * k;
    bytes += field(c(0) + f.colours[2] + std::string(run, static_cast<char>(f.characters[2])) + c(1));
    bytes += field(c(4));
    bytes += field(c(5));
    bytes += field(c(6) + f.colours[3] + std::string(run, static_cast<char>(f.characters[3])) + c(7));
    if (k == 1) bytes += field(textColour);
  }
  return bytes;
}

// Five frames with every kind of element: picked colours of both programs'
// shades, elements never coloured, and the awkward characters 0, 27 (the
// escape character standing right before a colour) and 91 ('[').
const std::vector<FixtureFrame>& fiveFrames() {
  static const std::vector<FixtureFrame> frames = {
      {{201, 187, 205, 205, 186, 186, 200, 188},
       {kWhiteBoldOnBlue, kWhiteBoldOnBlue, kWhiteBoldOnBlue, kWhiteBoldOnBlue, kWhiteBoldOnBlue,
        kWhiteBoldOnBlue, kWhiteBoldOnBlue, kWhiteBoldOnBlue}},
      {{218, 191, 196, 196, 179, 179, 192, 217},
       {kRedOnGreen, kCyanOnBlack, kRedOnGreen, kCyanOnBlack, kRedOnGreen, kCyanOnBlack, kRedOnGreen,
        kCyanOnBlack}},
      {{27, 27, 91, 27, 27, 91, 27, 27}, {"", kGreyOnBlue, "", kGreyOnBlue, "", "", kBlinkBlue, ""}},
      {{0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {{176, 177, 178, 219, 220, 221, 222, 223},
       {kBlinkBlue, kBlinkBlue, kGreyOnBlue, kGreyOnBlue, kBlinkBlue, kBlinkBlue, kGreyOnBlue, kGreyOnBlue}},
  };
  return frames;
}

std::string fiveFrameFile() { return styleFile(fiveFrames(), kYellowBoldOnBlue); }

}  // namespace

TEST(OpenStyle, FiveFramesReadBackIntoEveryEntryAndColour) {
  const StyleDraft draft = StyleDraftFromBytes(fiveFrameFile());
  ASSERT_EQ(draft.frameCount, 5);
  for (std::size_t k = 0; k < 5; ++k) {
    for (std::size_t e = 0; e < 8; ++e) {
      const FrameElementDef& element = draft.frames[k].elements[e];
      EXPECT_EQ(element.entry, std::to_string(fiveFrames()[k].characters[e])) << k << " " << e;
      EXPECT_EQ(element.colour.sequence, fiveFrames()[k].colours[e]) << k << " " << e;
    }
  }
  // The screen numbers are those the pickers give for the sequence.
  struct Sample {
    std::size_t frame, element;
    int foreground, background;
  };
  const Sample samples[] = {
      {0, 0, 15, 1},  // WHITE - Bold on BLUE
      {1, 0, 12, 2},  // RED - Bold on GREEN
      {1, 1, 3, 0},   // CYAN - Normal on BLACK
      {2, 1, 8, 1},   // bold black shows grey
      {2, 6, 17, 7},  // BLUE - Blink keeps the dark blue on screen
      {3, 0, 0, 0},   // never picked
  };
  for (const Sample& s : samples) {
    const ElementColour& colour = draft.frames[s.frame].elements[s.element].colour;
    EXPECT_EQ(colour.foreground, s.foreground) << s.frame << " " << s.element;
    EXPECT_EQ(colour.background, s.background) << s.frame << " " << s.element;
  }
  EXPECT_EQ(draft.textColour.sequence, kYellowBoldOnBlue);
  EXPECT_EQ(draft.textColour.foreground, 14);
  EXPECT_EQ(draft.textColour.background, 1);
}

TEST(OpenStyle, OpenedFiveFrameStyleSavedUnchangedIsTheSameFile) {
  Harness harness;
  TempDir dir;
  const std::string original = fiveFrameFile();
  dir.write("Five.sty", original);
  StyleDraft opened = OpenStyleFile("five");
  EXPECT_EQ(opened.name, "FIVE");

  BorduroScript script(harness);
  script.title();
  // Frame 1's menu: eight elements, "Text Color", frames 2-5; frame 5's
  // menu ends with "End".
  script.menu(13).menu(13).save();
  script.exit();
  EXPECT_EQ(runBorduro(&opened), 0);
  const std::string saved = dir.read("Five.sty");
  EXPECT_EQ(saved, original) << FirstDifference(original, saved);
}

TEST(OpenStyle, BlackboardFollowsTheTitleWindowsWithTheStyleDrawn) {
  Harness harness;
  TempDir dir;
  dir.write("DOUBLE.STY", DoubleStyleFile());
  StyleDraft opened = OpenStyleFile("DOUBLE.STY");
  harness.keys({keys::Enter});
  EXPECT_THROW(runBorduro(&opened), ScriptExhausted);
  const std::string expected =
      "┌──────────────────────────────────────────────────────────────────────────────┐\n"
      "│                    [ Style Display Blackboard - 1 Frame ]                    │\n"
      "└──────────────────────────────────────────────────────────────────────────────┘\n"
      "                                                                                \n"
      "                   ╔═══════════════════════════════════════════════════════════╗\n"
      "                   ║                                                           ║\n"
      "                   ║                                                           ║\n"
      "╓──Frame 1/1──╖    ║                                                           ║\n"
      "║ T L Corner  ║    ║                                                           ║\n"
      "║ T R Corner  ║    ║                                                           ║\n"
      "║ T Line      ║    ║                                                           ║\n"
      "║ B Line      ║    ║                         Text Color                        ║\n"
      "║ L Vert      ║    ║                                                           ║\n"
      "║ R Vert      ║    ║                                                           ║\n"
      "║ B L Corner  ║    ║                                                           ║\n"
      "║ B R Corner  ║    ║                                                           ║\n"
      "║ Text Color  ║    ║                                                           ║\n"
      "║ End         ║    ║                                                           ║\n"
      "╙─────────────╜    ║                                                           ║\n"
      "                   ╚═══════════════════════════════════════════════════════════╝\n"
      "                                                                                \n"
      "                                                                                \n"
      "                                                                                \n"
      "                                                                                \n"
      "                                                                                \n";
  EXPECT_EQ(harness.snapshot(), expected) << harness.snapshot();
  EXPECT_EQ(harness.attr(5, 20), ColourAttr(15, 1));   // the corner in its colour
  EXPECT_EQ(harness.attr(5, 50), ColourAttr(15, 1));   // the top line
  EXPECT_EQ(harness.attr(12, 46), ColourAttr(14, 1));  // the text colour sample
  EXPECT_EQ(harness.attr(4, 1), 0);                    // the screen cleared to black
}

TEST(OpenStyle, ModifyFrameChangesOnlyWhatIsRetyped) {
  Harness harness;
  TempDir dir;
  dir.write("DOUBLE.STY", DoubleStyleFile());
  StyleDraft opened = OpenStyleFile("double");
  BorduroScript script(harness);
  script.title();
  script.menu(10).modify();
  // The entries are offered again: keep seven, retype the top line as 196.
  script.key(keys::Enter).key(keys::Enter).key(keys::CtrlEnd).type("196\r");
  for (int e = 3; e < 8; ++e) script.key(keys::Enter);
  script.key(keys::Enter);  // no further changes
  script.menu(10).save();
  script.exit();
  EXPECT_EQ(runBorduro(&opened), 0);
  std::string expected = DoubleStyleFile();
  const std::string run(77, '\xCD');
  expected.replace(expected.find(run), run.size(), std::string(77, '\xC4'));
  EXPECT_EQ(dir.read("DOUBLE.STY"), expected) << FirstDifference(expected, dir.read("DOUBLE.STY"));
}

TEST(OpenStyle, FilesThatAreNoStyleSayWhy) {
  const std::string one = DoubleStyleFile();
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const std::string top = "\"" + kWhiteBoldOnBlue + "\xC9" + kWhiteBoldOnBlue;
  const Case cases[] = {
      {"empty", "", "line 1 should hold the frame count, 1 to 5"},
      {"count 7", "7\r\n" + one.substr(3), "line 1 should hold the frame count, 1 to 5"},
      {"count word", "three\r\n", "line 1 should hold the frame count, 1 to 5"},
      {"ends early", one.substr(0, one.rfind('"', one.size() - 4)),
       "line 6, the text colour: the file ends before it"},
      {"unquoted", "1\r\nxyz\r\n", "line 2, the top row of frame 1: should be in double quotes"},
      {"no closing quote", "1\r\n\"abc", "line 2, the top row of frame 1: the closing quote is missing"},
      {"short run", "1\r\n\"\xC9" + std::string(70, '\xCD') + "\xBB\"\r\n",
       "line 2, the top row of frame 1: should be a corner, 77 line characters and a corner, each after "
       "its colour"},
      {"mixed run", "1\r\n\"\xC9" + std::string(76, '\xCD') + "\xC4\xBB\"\r\n",
       "line 2, the top row of frame 1: should be a corner, 77 line characters and a corner, each after "
       "its colour"},
      {"two side characters", one.substr(0, one.find("\r\n", 3) + 2) + "\"\xBA\xBA\"\r\n",
       "line 3, the left side of frame 1: should be one character, each after its colour"},
      {"text colour not a colour", one.substr(0, one.rfind('"', one.size() - 4)) + "\"red\"\r\n",
       "line 6, the text colour: should be one colour sequence or nothing"},
      {"a second style after it", one + one, "line 7: more than the frame count says"},
  };
  for (const Case& c : cases) {
    try {
      StyleDraftFromBytes(c.bytes);
      ADD_FAILURE() << c.what << ": read as a style";
    } catch (const NotAStyleFile& problem) {
      EXPECT_EQ(std::string(problem.what()), c.message) << c.what;
    }
  }
  // What the editor writes with LF line ends or a DOS end mark still opens.
  std::string unix = one;
  for (std::size_t at; (at = unix.find("\r\n")) != std::string::npos;) unix.erase(at, 1);
  EXPECT_EQ(StyleFileBytes(StyleDraftFromBytes(unix)), one);
  EXPECT_EQ(StyleFileBytes(StyleDraftFromBytes(one + "\x1a")), one);
}

TEST(OpenStyle, CommandLineRefusesWhatItCannotOpenBeforeTheScreen) {
  TempDir dir;
  dir.write("BAD.STY", "9\r\n");
  dir.write("FILE", "");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"bad"}, 1, "borduro: BAD.STY: not a style file: line 1 should hold the frame count, 1 to 5\n"},
      {{"missing"}, 1, "borduro: missing.STY: FILE NOT FOUND!\n"},
      {{"--dir", "NOWHERE", "bad"}, 1, "borduro: NOWHERE: PATH NOT FOUND!\n"},
      {{"--dir=FILE"}, 1, "borduro: FILE: PATH NOT FOUND!\n"},
      {{"toolongname"},
       1,
       "borduro: toolongname.STY: not a style file: a style name has 1 to 8 characters\n"},
      {{"one", "two"}, 2, "borduro: one style at a time, not 'two' as well; try 'borduro --help'\n"},
      {{"--frames", "3"}, 2, "borduro: unknown option '--frames'; try 'borduro --help'\n"},
      {{"--dir"}, 2, "borduro: option '--dir' needs a value; try 'borduro --help'\n"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunBorduroCommandLine(c.args, {out, err}), c.status) << c.args.front();
    std::rewind(err);
    std::string text;
    for (int ch; (ch = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(ch));
    EXPECT_EQ(text, c.err) << c.args.front();
    EXPECT_EQ(std::ftell(out), 0) << c.args.front();
    std::fclose(out);
    std::fclose(err);
    std::filesystem::current_path(dir.path());
  }
  EXPECT_EQ(dir.read("BAD.STY"), "9\r\n");
}
