#include "generator/external_styles.h"

#include <gtest/gtest.h>

#include "generator/display_composition.h"
#include "generator_fixture.h"
#include "platform/process/failure.h"

namespace {

const std::string kR = "\x1b[0;30;40m";

// A style file in the layout the style editor writes: the count, frame 1,
// the text colour, then frames 2..N. Frame k's pieces are marked with k so
// that every row shows which frame each piece came from.
std::string StyleFileBytes(const std::string& count, int frames, const std::string& colour = "<C>") {
  const auto field = [](const std::string& text) { return "\"" + text + "\"\r\n"; };
  const auto frameFields = [&](int k) {
    const std::string n = std::to_string(k);
    return field("T" + n) + field("L" + n) + field("R" + n) + field("B" + n);
  };
  std::string bytes = count + "\r\n" + frameFields(1) + field(colour);
  for (int k = 2; k <= frames; ++k) bytes += frameFields(k);
  return bytes;
}

class ExternalStylesTest : public GeneratorTest {
 protected:
  void SetUp() override {
    dir.write("BULL.TXT", "hello\r\n");
    for (const char* name : {"OUT.MON", "OUT.TXT"}) dir.write(name, "untouched\r\n");
    title = TitleChoice::Single;
  }
  // The frame and text rows for `frames` frames and the text "hello".
  static std::string FrameRows(int frames, WriteMode mode) {
    std::string lefts, rights;
    std::string rows;
    for (int k = 1; k <= frames; ++k) {
      const std::string n = std::to_string(k);
      const bool reset = k != 2 && !(k == 3 && mode == WriteMode::New);
      rows += lefts + "T" + n + rights + (reset ? kR : "") + "\r\n";
      lefts += "L" + n;
      rights = "R" + n + rights;
    }
    rows +=
        lefts + "<C>" + FitLine("hello", static_cast<std::size_t>(79 - 2 * frames)) + rights + kR + "\r\n";
    for (int k = frames; k >= 1; --k) {
      lefts.resize(lefts.size() - 2);
      rights.erase(0, 2);
      rows += lefts + "B" + std::to_string(k) + rights + kR + "\r\n";
    }
    return rows;
  }
  std::string newStart() const {
    return "\x1b[2J\r\n<N>" + state.titleLines.top + kR + "\r\n<N>" + state.titleLines.middle + kR +
           "\r\n<N>" + state.titleLines.bottom + kR + "\r\n<A>" + look.banner + kR + "\r\n";
  }
  std::string footerRow() const { return "<O>" + look.footer + kR + "\r\n"; }
};

TEST_F(ExternalStylesTest, NewAndAddedDisplaysForOneToFiveFrames) {
  for (int frames = 1; frames <= 5; ++frames) {
    SCOPED_TRACE(frames);
    dir.write("NESTED.STY", StyleFileBytes(std::to_string(frames), frames));
    EXPECT_EQ(ReadStyleFrameCount("NESTED.STY"), frames);
    const ExternalStyle style = styleFile("NESTED");
    WriteExternalDisplay(style, WriteMode::New);
    const std::string expectedNew = newStart() + FrameRows(frames, WriteMode::New) + footerRow();
    EXPECT_EQ(ansi(), expectedNew) << FirstDifference(expectedNew, ansi());
    WriteExternalDisplay(style, WriteMode::Added);
    const std::string expectedAdded = expectedNew + "\r\n<A>" + look.banner + kR + "\r\n" +
                                      FrameRows(frames, WriteMode::Added) + footerRow();
    EXPECT_EQ(ansi(), expectedAdded) << FirstDifference(expectedAdded, ansi());
    EXPECT_EQ(mono(), "untouched\r\n");
    EXPECT_EQ(text(), "untouched\r\n");
  }
}

TEST_F(ExternalStylesTest, CountsOutsideTwoToFiveMeanOneFrame) {
  const struct {
    const char* count;
    int read;
  } cases[] = {{"7", 7}, {"0", 0}, {"6", 6}, {"-2", -2}, {"1.5", 2}, {"2.5", 2}, {"abc", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Counts meaning one frame get one frame's fields: reading more would
    // run past the end of the file.
    dir.write("ODD.STY", StyleFileBytes(c.count, c.read == 2 ? 2 : 1));
    EXPECT_EQ(ReadStyleFrameCount("ODD.STY"), c.read);
    const ExternalStyle style = styleFile("ODD");
    EXPECT_EQ(style.frameCount, c.read == 2 ? 2 : 1);
    if (c.read == 2) continue;
    WriteExternalDisplay(style, WriteMode::New);
    EXPECT_EQ(ansi(), newStart() + FrameRows(1, WriteMode::New) + footerRow());
  }
}

TEST_F(ExternalStylesTest, TheTextColourStaysForLaterGenerations) {
  dir.write("PLAIN.STY", StyleFileBytes("1", 1, ""));
  WriteExternalDisplay(styleFile("plain"), WriteMode::New);
  EXPECT_EQ(settings.bulletinColour.sequence, "");
  EXPECT_NE(ansi().find("\r\nL1" + FitLine("hello", 77) + "R1" + kR + "\r\n"), std::string::npos);
}

TEST_F(ExternalStylesTest, TheWorkedDoubleStyleReadsBack) {
  const std::string s = "\x1b[0;1;37;44m";
  const std::string t = "\x1b[0;1;33;44m";
  const std::string top = s + "\xC9" + s + std::string(77, '\xCD') + s + "\xBB";
  const std::string bottom = s + "\xC8" + s + std::string(77, '\xCD') + s + "\xBC";
  dir.write("DOUBLE.STY", "1\r\n\"" + top + "\"\r\n\"" + s + "\xBA\"\r\n\"" + s + "\xBA\"\r\n\"" + bottom +
                              "\"\r\n\"" + t + "\"\r\n");
  const ExternalStyle style = styleFile("DOUBLE");
  EXPECT_EQ(style.frameCount, 1);
  EXPECT_EQ(style.frames[0].top, top);
  EXPECT_EQ(style.frames[0].left, s + "\xBA");
  EXPECT_EQ(style.frames[0].bottom, bottom);
  EXPECT_EQ(style.textColour, t);
  title = TitleChoice::None;
  WriteExternalDisplay(style, WriteMode::New);
  const std::string expected = "\x1b[2J\r\n<A>" + look.banner + kR + "\r\n" + top + kR + "\r\n" + s + "\xBA" +
                               t + FitLine("hello", 77) + s + "\xBA" + kR + "\r\n" + bottom + kR + "\r\n" +
                               footerRow();
  EXPECT_EQ(ansi(), expected) << FirstDifference(expected, ansi());
}

TEST_F(ExternalStylesTest, MissingOrShortStyleFilesFailBeforeAnyOutput) {
  dir.write("OUT.ANS", "previous\r\n");
  const struct {
    const char* name;
    std::string bytes;  // empty: no file
    int failure;
  } cases[] = {
      {"GONE", "", 53},
      {"SHORT", StyleFileBytes("3", 2), 62},
      {"EMPTY", std::string(), 53},
      {"NOCOLOR", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n", 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) dir.write(std::string(c.name) + ".STY", c.bytes);
    try {
      WriteExternalDisplay(styleFile(c.name), WriteMode::New);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.failure);
    }
    EXPECT_EQ(ansi(), "previous\r\n");
  }
  dir.write("ZERO.STY", "");
  EXPECT_THROW(ReadStyleFrameCount("ZERO.STY"), Failure);
}

}  // namespace
