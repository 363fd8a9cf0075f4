// `placardo generate` against the full-screen Generate command: for the same
// choices at the start of a run both write the same bytes.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "generate_fixture.h"
#include "generator/internal_styles.h"
#include "settings/settings_files.h"
#include "shell/choose_bulletin_text.h"
#include "shell/generate_display.h"
#include "shell/placardo_command_line.h"
#include "shell/placardo_run.h"

namespace {

const std::array<const char*, 8> kTitleNames = {"",      "flare", "single",    "double",
                                                "thick", "shade", "arrowhead", "none"};

// The letters of the style list as an operator might write them.
const std::array<const char*, 15> kStyleNames = {"",       "block",    "Comp. Paper", "shadow",     "DOUBLE",
                                                 "single", "thick",    "thick/thin",  "dual frame", "Herald",
                                                 "roman",  "CatStyle", "triple",      "jagged-77",  "arrow"};

std::string contents(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

class CommandLineParity : public GenerateTest {
 protected:
  CommandLineParity() { std::filesystem::create_directories(dir.path() / "CLI"); }

  // placardo generate with the display files CLI\BULL.* and the fixture's
  // bulletin text; the exit status, stderr in `err`.
  int generate(std::vector<std::string> options) {
    std::vector<std::string> args = {"generate",      "--ansi", "CLI\\BULL.ANS", "--mono",
                                     "CLI\\BULL.MON", "--text", "CLI\\BULL.TXT"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(kBulletinPath);
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    const int status = RunPlacardoCommandLine(args, {out, errors});
    EXPECT_EQ(contents(out), "");
    err = contents(errors);
    std::fclose(out);
    std::fclose(errors);
    return status;
  }

  DisplayBytes commandLineFiles() const {
    return {dir.read("CLI/BULL.ANS"), dir.read("CLI/BULL.MON"), dir.read("CLI/BULL.TXT")};
  }

  // The program's state as at its start, for the next full-screen run.
  void freshRun() { ResetToProgramStart(); }

  void fullScreen(int style, WriteMode mode, int titleFrame) {
    freshRun();
    internalGeneration(style, mode, titleFrame);
    GenerateDisplay();
    ASSERT_EQ(harness.keysLeft(), 0u);
  }

  void expectSameFiles(const std::string& what) {
    const DisplayBytes screens = outputFiles();
    const DisplayBytes line = commandLineFiles();
    ASSERT_FALSE(screens.ansi.empty()) << what;
    EXPECT_BYTES(screens.ansi, line.ansi) << what;
    EXPECT_BYTES(screens.mono, line.mono) << what;
    EXPECT_BYTES(screens.text, line.text) << what;
  }

  std::string err;
};

}  // namespace

TEST_F(CommandLineParity, EveryStyleByNumberAndByNameNewThenAdded) {
  for (int style = 1; style <= kInternalStyleCount; ++style) {
    const int title = 1 + (style - 1) % 7;  // every title frame, None as 7
    const std::string what = "style " + std::to_string(style) + " title " + kTitleNames[title];
    fullScreen(style, WriteMode::New, title);
    for (const std::string& written : {std::to_string(style), std::string(kStyleNames[style])}) {
      std::filesystem::remove_all(dir.path() / "CLI");
      std::filesystem::create_directories(dir.path() / "CLI");
      ASSERT_EQ(generate({"--style", written, "--title", kTitleNames[title]}), 0) << err;
      expectSameFiles(what + " as " + written);
    }
    // An added display, each in a run of its own, after the new one.
    fullScreen(style, WriteMode::Added, 0);
    ASSERT_EQ(generate({"--add", "--style", kStyleNames[style]}), 0) << err;
    expectSameFiles(what + " added");
  }
}

TEST_F(CommandLineParity, TitleFramesOfANewDisplayAndTheTitleAnAddedBlockRepeats) {
  for (int title = 1; title <= 7; ++title) {
    // The screens: a new Single display with the title, then in the same run
    // an added Block display repeating it.
    freshRun();
    internalGeneration(5, WriteMode::New, title);
    internalGeneration(1, WriteMode::Added, 0);
    GenerateDisplay();
    GenerateDisplay();
    ASSERT_EQ(harness.keysLeft(), 0u);

    std::filesystem::remove_all(dir.path() / "CLI");
    std::filesystem::create_directories(dir.path() / "CLI");
    ASSERT_EQ(generate({"--style", "single", "--title", kTitleNames[title]}), 0) << err;
    // None leaves no title lines: the added Block display repeats three empty
    // lines, as it would after a new display with None.
    const std::vector<std::string> titleOption =
        title == 7 ? std::vector<std::string>{} : std::vector<std::string>{"--title", std::to_string(title)};
    std::vector<std::string> added = {"--add", "--style=block"};
    added.insert(added.end(), titleOption.begin(), titleOption.end());
    ASSERT_EQ(generate(added), 0) << err;
    expectSameFiles(std::string("title ") + kTitleNames[title]);
  }
}

TEST_F(CommandLineParity, BannerAndFooterAreComposedAndStoredAsTheQuestionsDo) {
  const std::string storedBefore = dir.read("PLACARDO.CFN");
  freshRun();
  chooseTheText();
  pick(1);
  keys({keys::Enter, keys::Enter, keys::Enter});
  keys({"Y", keys::Enter});
  type("Fresh News");
  keys({keys::Enter});
  keys({"Y", keys::Enter});
  type("Back on Monday");
  keys({keys::Enter});
  pick(8);
  pick(1);
  pick(3);
  GenerateDisplay();
  ASSERT_EQ(harness.keysLeft(), 0u);
  const std::string storedByScreens = dir.read("PLACARDO.CFN");
  EXPECT_EQ(storedByScreens, "Fresh News\r\nBack on Monday\r\n");

  dir.write("PLACARDO.CFN", storedBefore);
  ASSERT_EQ(
      generate({"--style", "8", "--title", "3", "--banner", "Fresh News", "--footer", "Back on Monday"}), 0)
      << err;
  EXPECT_EQ(dir.read("PLACARDO.CFN"), storedByScreens);
  expectSameFiles("banner and footer");

  // Only the footer: the stored banner stays; a single blank means no footer.
  ASSERT_EQ(generate({"--style", "8", "--footer", " "}), 0) << err;
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "Fresh News\r\n \r\n");
  EXPECT_EQ(dir.read("CLI/BULL.ANS").find("\x1b[0;37;40m"), std::string::npos) << "no footer row";
}

TEST_F(CommandLineParity, AStyleFileWritesTheAnsiDisplayOnlyAsTheScreensDo) {
  const std::string style = "2\r\n\"\x1b[1;31;40m\xC9" + std::string(77, '\xCD') +
                            "\x1b[1;31;40m\xBB\"\r\n\"\x1b[1;31;40m\xBA\"\r\n"
                            "\"\x1b[1;31;40m\xBA\"\r\n\"\x1b[1;31;40m\xC8" +
                            std::string(77, '\xCD') +
                            "\x1b[1;31;40m\xBC\"\r\n"
                            "\"\x1b[0;36;40m\"\r\n\"\xDA" +
                            std::string(75, '\xC4') + "\xBF\"\r\n\"\xB3\"\r\n\"\xB3\"\r\n\"\xC0" +
                            std::string(75, '\xC4') + "\xD9\"\r\n";
  std::filesystem::create_directories(dir.path() / "STYLES");
  dir.write("STYLES/Twin.sty", style);
  dir.write("twin.sty", style);
  std::string list = "\"TWIN\"\r\n";
  for (int slot = 2; slot <= 20; ++slot) list += "\"<NULL>\"\r\n";
  dir.write("PLSTYLE.CFG", list);

  for (int mode = 1; mode <= 2; ++mode) {
    freshRun();
    chooseTheText();
    pick(2);
    keys({keys::Enter, keys::Enter, keys::Enter});
    pick(1);
    pick(mode);
    if (mode == 1) pick(4);
    GenerateDisplay();
    ASSERT_EQ(harness.keysLeft(), 0u);
    std::vector<std::string> options = {"--style", "styles\\TWIN.STY"};
    if (mode == 1) options.insert(options.end(), {"--title", "thick"});
    if (mode == 2) options.push_back("--add");
    ASSERT_EQ(generate(options), 0) << err;
    EXPECT_BYTES(dir.read("OUT/BULL.ANS"), dir.read("CLI/BULL.ANS"));
  }
  EXPECT_FALSE(dir.exists("CLI/BULL.MON"));
  EXPECT_FALSE(dir.exists("CLI/BULL.TXT"));
}
