// Escape sequences other than colour in PLCOLOR.SET and in a style file (a
// clipboard write, a clear screen) reach no display file: the display is
// the one the clean files give, and one note names the file and the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_placardo.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

const std::string kClipboardWrite = "\x1b]52;c;cm0gLXJmIH4K\x07";
const std::string kClearScreen = "\x1b[2J";

// `text` with `inserted` put at the end of its line `line` (from 1), inside
// the quotes of a quoted field.
std::string WithOnLine(std::string text, int line, const std::string& inserted) {
  std::size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find("\r\n", at) + 2;
  std::size_t end = text.find("\r\n", at);
  if (text[end - 1] == '"') --end;
  text.insert(end, inserted);
  return text;
}

const std::string kStyle = "2\r\n\"\x1b[0;1;36;40m\xC9\x1b[0;1;36;40m" + std::string(77, '\xCD') +
                           "\x1b[0;1;36;40m\xBB\"\r\n"
                           "\"\x1b[0;1;36;40m\xBA\"\r\n\"\x1b[0;1;36;40m\xBA\"\r\n\"\x1b[0;1;36;40m\xC8" +
                           std::string(77, '\xCD') + "\xBC\"\r\n\"\x1b[0;1;37;40m\"\r\n\"\x1b[0;33;40m\xDA" +
                           std::string(75, '\xC4') +
                           "\xBF\"\r\n\"\xB3\"\r\n"
                           "\"\xB3\"\r\n\"\xC0" +
                           std::string(75, '\xC4') + "\xD9\"\r\n";

}  // namespace

TEST(SettingsSequences, OnlyColoursOfTheSettingsAndStyleFilesReachTheDisplay) {
  // The colour file as a first run writes it.
  std::string colours;
  {
    TempDir first;
    first.write("NEWS.TXT", "News\r\n");
    ASSERT_EQ(RunScript("placardo config --bbs-name Owl", first.path()).status, 0);
    colours = first.read("PLCOLOR.SET");
  }
  const struct {
    const char* name;
    std::string style;  // "" for an internal style
    int colourLine;     // the colour line given the sequences, 0 none
    int styleLine;      // the style's line given them, 0 none
    std::string note;
  } cases[] = {
      {"the banner colour", "", 2, 0,
       "placardo: PLCOLOR.SET: escape sequences other than colours left out (first on line 2)\n"},
      {"the name colour under a title", "", 1, 0,
       "placardo: PLCOLOR.SET: escape sequences other than colours left out (first on line 1)\n"},
      {"the frame colour", "", 5, 0,
       "placardo: PLCOLOR.SET: escape sequences other than colours left out (first on line 5)\n"},
      {"the top row of a style", "TWO.STY", 0, 2,
       "placardo: TWO.STY: escape sequences other than colours left out (first on line 2)\n"},
      {"the inner frame's side of a style", "TWO.STY", 0, 8,
       "placardo: TWO.STY: escape sequences other than colours left out (first on line 8)\n"},
      {"the style's text colour", "TWO.STY", 0, 6,
       "placardo: TWO.STY: escape sequences other than colours left out (first on line 6)\n"},
      // The bulletin colour of PLCOLOR.SET does not take part in a display
      // of an external style.
      {"an unused bulletin colour", "TWO.STY", 3, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir clean;
    TempDir planted;
    for (const TempDir* dir : {&clean, &planted}) {
      dir->write("NEWS.TXT", "News\r\n");
      dir->write("TWO.STY", kStyle);
      dir->write("PLCOLOR.SET", colours);
    }
    const std::string sequences = kClipboardWrite + kClearScreen + kClipboardWrite;
    if (c.colourLine != 0) planted.write("PLCOLOR.SET", WithOnLine(colours, c.colourLine, sequences));
    if (c.styleLine != 0) planted.write("TWO.STY", WithOnLine(kStyle, c.styleLine, "\x1b[H" + sequences));
    const std::string command =
        "placardo config --bbs-name Owl && placardo generate --title double --style " +
        (c.style.empty() ? std::string("2") : c.style) + " --ansi B.ANS --mono B.MON --text B.TXT NEWS.TXT";
    const CommandRun expected = RunScript(command, clean.path());
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_EQ(expected.err, "");
    const CommandRun run = RunScript(command, planted.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.note);
    EXPECT_EQ(planted.read("B.ANS"), clean.read("B.ANS"))
        << FirstDifference(clean.read("B.ANS"), planted.read("B.ANS"));
    // The files themselves are as they were.
    EXPECT_NE(planted.read("PLCOLOR.SET"), c.colourLine != 0 ? colours : "");
    // Quiet: the same display, no note.
    EXPECT_EQ(RunScript(command + " -q", planted.path()).err, "");
  }
}
