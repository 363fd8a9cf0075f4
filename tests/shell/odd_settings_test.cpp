// Settings files written by hand or damaged: very long lines, control and
// high bytes, numbers out of range. Start-up and every screen that shows
// them must keep their windows intact and go on.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "settings/settings.h"
#include "shell/placardo_app.h"
#include "shell_fixture.h"
#include "toolkit/windows.h"

namespace {

using OddSettings = ShellTest;

// Every byte but CR and LF (and any others left out), many times over: a line far longer than any
// field, with NUL, Esc, the quote, the comma and 255 in it.
std::string Garbage(std::size_t length, const std::string& leftOut = "\r\n") {
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < length; ++i) {
    const char byte = static_cast<char>(i % 256);
    if (leftOut.find(byte) == std::string::npos) bytes.push_back(byte);
  }
  return bytes;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A right-hand border cell that must stay in place.
struct BorderCell {
  int row;
  int column;
  int character;
};

struct OddFile {
  const char* name;
  std::string bytes;
  std::vector<KeyCode> toScreen;  // from the bar to the screen that shows the file
  BorderCell border;
  int windows;  // open windows once the screen waits for its next key
};

TEST_F(OddSettings, LongAndBinaryValuesStayInsideTheirWindows) {
  const std::string longLine = Garbage(100000);
  // The colour sequences are read as fields, so no comma or quote there.
  const std::string longSequence = Garbage(100000, "\r\n,\"");
  const std::string longQuoted = "\"" + std::string(5000, 'Q') + "\"";
  std::vector<std::string> styleLines(20, longQuoted);
  const std::vector<OddFile> files = {
      // The accept window of the BBS form shows every value after its label.
      {"PLACARDO.CFG",
       Lines({longLine, longLine, longLine, longLine, longLine}),
       {keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter,
        keys::Enter},
       {6, 74, 179},
       2},
      {"PLEDITOR.CFG",
       Lines({longLine}),
       {keys::Enter, keys::Enter, keys::Down, keys::Enter},
       {6, 74, 179},
       2},
      {"PLSTYLE.CFG",
       Lines(styleLines),
       {keys::Enter, keys::Enter, keys::Down, keys::Down, keys::Enter},
       {2, 80, 179},
       2},
      {"PLACARDO.CFN", Lines({longLine, longLine}), {keys::Right, keys::Right, keys::Enter}, {6, 74, 179}, 2},
      // Colour numbers beyond every range and sequences of binary bytes: the
      // samples stay on their rows inside the colour panel.
      {"PLCOLOR.SET",
       Lines({longSequence, longSequence, longSequence, longSequence, longSequence, " 99999999999   -5",
              " 1e300 -1e300", " 255 255", " -2147483649 7", " 2147483647 2147483647"}),
       {},
       {18, 80, 186},
       2},
  };
  for (const OddFile& file : files) {
    TempDir here;
    Harness h;
    TheSettings() = Settings{};
    here.write(file.name, file.bytes);
    h.type("xx");
    for (const KeyCode& key : file.toScreen) h.keys({key});
    EXPECT_THROW(runPlacardo(), ScriptExhausted) << file.name;
    EXPECT_EQ(h.character(file.border.row, file.border.column), file.border.character) << file.name;
    EXPECT_EQ(h.windowsWhenKeysRanOut(), file.windows) << file.name;
    EXPECT_EQ(h.bytes(11, 21, 38).find("ERROR"), std::string::npos) << file.name;
  }
}

}  // namespace

// A settings file that is not a file: the FIFO blocked start-up in its open,
// /dev/zero spun for ever, a link to itself was a device error. Each is now
// refused at once: the error window says so, and after Esc the program goes
// on at its restart point.
TEST_F(OddSettings, SpecialFilesInPlaceOfSettingsReachTheErrorWindow) {
  struct Case {
    const char* name;
    const char* special;  // "fifo", or what the name links to
    const char* place;    // the row under the message
  };
  const Case cases[] = {{"PLACARDO.CFG", "fifo", "PLACARDO.CFG"},
                        {"PLCOLOR.SET", "/dev/zero", "PLCOLOR.SET"},
                        {"PLACARDO.CFN", "/dev/null", "PLACARDO.CFN"},
                        {"PLEDITOR.CFG", "PLEDITOR.CFG", "PLEDITOR.CFG symbolic link loop"}};
  for (const Case& c : cases) {
    TempDir here;
    if (std::string(c.special) == "fifo") {
      ASSERT_EQ(::mkfifo(c.name, 0644), 0);
    } else {
      std::filesystem::create_symlink(c.special, c.name);
    }
    {
      Harness h;
      TheSettings() = Settings{};
      EXPECT_THROW(runPlacardo(), ScriptExhausted) << c.name;
      EXPECT_NE(h.row(13).find("PATH / FILE ACCESS ERROR!"), std::string::npos) << c.name << "\n"
                                                                                << h.snapshot();
      EXPECT_NE(h.row(14).find(c.place), std::string::npos) << c.name << "\n" << h.snapshot();
    }
    Harness h;
    TheSettings() = Settings{};
    h.keys({keys::Esc});
    h.type("xx");
    EXPECT_THROW(runPlacardo(), ScriptExhausted) << c.name;
    EXPECT_NE(h.row(24).find("Configure Menu, DOS Shell"), std::string::npos) << c.name << "\n"
                                                                              << h.snapshot();
    EXPECT_EQ(h.row(11).find("ERROR"), std::string::npos) << c.name << "\n" << h.snapshot();
  }
}
