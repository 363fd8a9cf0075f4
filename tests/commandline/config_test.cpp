// `placardo config`: the settings changed from the command line into the
// same bytes the screens write for the same answers, listed back, and every
// refusal made before a file is touched.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/keycode.h"
#include "platform/files/commit_journal.h"
#include "run_placardo.h"
#include "settings/settings_files.h"
#include "shell/colour_screen.h"
#include "shell/command_line_request.h"
#include "shell/configure_screens.h"
#include "shell/placardo_run.h"
#include "shell/text_screens.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSettingsFiles = {"PLACARDO.CFG", "PLSTYLE.CFG", "PLEDITOR.CFG",
                                                 "PLACARDO.CFN", "PLCOLOR.SET"};

// The five settings files of a folder with their bytes ("" for one missing).
std::map<std::string, std::string> SettingsBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : kSettingsFiles) {
    files[name] = fs::exists(folder / name) ? e2e::ReadBytes(folder / name) : "";
  }
  return files;
}

// Erases a field's default, types the answer and leaves the field.
void Answer(Harness& harness, const std::string& text) {
  harness.keys({keys::CtrlEnd});
  harness.type(text);
  harness.keys({keys::Enter});
}

// Moves a menu's bar down to item `item` and takes it.
void Pick(Harness& harness, int item) {
  for (int i = 1; i < item; ++i) harness.keys({keys::Down});
  harness.keys({keys::Enter});
}

class ConfigCommand : public ::testing::Test {
 protected:
  ConfigCommand() { ResetPlacardoRun(); }
  ~ConfigCommand() override { ResetPlacardoRun(); }

  Harness harness;
  TempDir dir;
};

}  // namespace

TEST_F(ConfigCommand, WritesTheBytesTheScreensWriteAndListsThemBack) {
  // The screens, answered in this folder as an operator would.
  loadSettings();
  for (const char* answer :
       {"Night Owl BBS", "Bob Smith", "out\\bull.ans", "out\\bull.mon", "out\\bull.txt"}) {
    Answer(harness, answer);
  }
  harness.keys({keys::Enter});  // "Accept These? [Y/N]: Y"
  bbsInformationForm();
  Answer(harness, "nano -w");
  editorForm();
  Answer(harness, "twin");
  Answer(harness, "glow");
  for (int slot = 3; slot <= 20; ++slot) harness.keys({keys::Enter});
  harness.keys({keys::Enter});  // "Save 'em? (Y/N)..:Y"
  externalStyleList();
  harness.type("Weekly News\r");
  bannerScreen();
  harness.type("Call again\r");
  footerScreen();
  // Bulletin: YELLOW, "YELLOW - Bold", BLUE; frame: WHITE, "WHITE - Blink",
  // CYAN; BBS name: BLACK, "GREY  - Normal", RED.
  for (const std::vector<int>& picks : {std::vector{3, 6, 3, 1}, {5, 7, 3, 3}, {1, 8, 3, 4}}) {
    for (int item : picks) Pick(harness, item);
    colourScreen();
  }
  ASSERT_EQ(harness.keysLeft(), 0u);
  const auto screens = SettingsBytes(dir.path());

  // The same answers on the command line, into an empty folder below.
  fs::create_directory("LINE");
  const CommandRun run = RunInProcess({"--dir",          "LINE",           "config",
                                       "--bbs-name",     "Night Owl BBS",  "--sysop",
                                       "Bob Smith",      "--ansi",         "OUT\\BULL.ANS",
                                       "--mono",         "OUT\\BULL.MON",  "--text",
                                       "OUT\\BULL.TXT",  "--editor",       "nano -w",
                                       "--style-add",    "twin",           "--style-add",
                                       "GLOW.STY",       "--banner",       "Weekly News",
                                       "--footer",       "Call again",     "--bulletin-colour",
                                       "yellow on blue", "--frame-colour", "White-Blink on Cyan",
                                       "--name-colour",  "grey on red"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(SettingsBytes(dir.path() / "LINE"), screens);

  const CommandRun listing = RunInProcess({"--dir", "LINE", "config"});
  EXPECT_EQ(listing.status, 0);
  std::string expected =
      "bbs-name: Night Owl BBS\n"
      "sysop: Bob Smith\n"
      "ansi: OUT\\BULL.ANS\n"
      "mono: OUT\\BULL.MON\n"
      "text: OUT\\BULL.TXT\n"
      "editor: nano -w\n"
      "banner: Weekly News\n"
      "footer: Call again\n"
      "name-colour: grey normal on red\n"
      "banner-colour: default\n"
      "# banner-colour: default is yellow bold on red (^[[1;33;41m)\n"
      "bulletin-colour: yellow bold on blue\n"
      "footer-colour: default\n"
      "# footer-colour: default is yellow bold on magenta (^[[1;33;45m)\n"
      "frame-colour: white blink on cyan\n"
      "style-1: TWIN\n"
      "style-2: GLOW\n";
  for (int slot = 3; slot <= 20; ++slot) expected += "style-" + std::to_string(slot) + ": <NULL>\n";
  EXPECT_EQ(listing.out, expected);
}

TEST_F(ConfigCommand, ListsAFolderWithoutSettingsAndCreatesNothing) {
  // The defaults, their colours as the first-run ones (the pickers would
  // write "0;" first) with their looks on a comment line, UTF-8 for code
  // page 437.
  dir.write("PLACARDO.CFN", "Caf\x82 news\r\n \r\n");
  const CommandRun run = RunInProcess({"config"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find("style-2:")),
            "bbs-name: The Night Owl BBS\n"
            "sysop: Sam Sysop\n"
            "ansi: \\WC30\\BULL\\BULL#.BBS\n"
            "mono: \\WC30\\BULL\\BULL#.MON\n"
            "text: \\WC30\\BULL\\BULL#.TXT\n"
            "editor: VIXOEDIT.EXE /E\n"
            "banner: Caf\xC3\xA9 news\n"
            "footer:  \n"
            "name-colour: default\n"
            "# name-colour: default is white bold on blue (^[[1;37;44m)\n"
            "banner-colour: default\n"
            "# banner-colour: default is yellow bold on red (^[[1;33;41m)\n"
            "bulletin-colour: default\n"
            "# bulletin-colour: default is yellow bold on black (^[[1;33;40m)\n"
            "footer-colour: default\n"
            "# footer-colour: default is yellow bold on magenta (^[[1;33;45m)\n"
            "frame-colour: default\n"
            "# frame-colour: default is white bold on green (^[[1;37;42m)\n"
            "style-1: <NULL>\n");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"PLACARDO.CFN"});
}

TEST_F(ConfigCommand, TheStartUndoesWhatAKilledGenerationLeftAndSaysSo) {
  // Listing the settings and changing one: each reads the settings first.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--dir", "BBS", "config"},
        std::vector<std::string>{"--dir", "BBS", "config", "--sysop", "Bob"}}) {
    SCOPED_TRACE(args.size());
    fs::create_directories(dir.path() / "BBS" / "OUT");
    dir.write("BBS/OUT/BULL.ANS", "old display\r\n");
    const std::string ansi = (dir.path() / "BBS" / "OUT" / "BULL.ANS").string();
    LeaveKilledAppend(dir.path() / "BBS", ansi, "half of a new");
    const CommandRun run = RunInProcess(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "placardo: undid the interrupted writing of " + ansi + ": it is as before\n");
    EXPECT_EQ(dir.read("BBS/OUT/BULL.ANS"), "old display\r\n");
    EXPECT_FALSE(dir.exists(std::string("BBS/") + kJournalName));
  }
}

TEST_F(ConfigCommand, TheStyleListTakesANameOnceAndGivesItBack) {
  std::string list = "\"<NULL>\"\r\n\"\"\r\n\"glow\"\r\n";
  for (int slot = 4; slot <= 20; ++slot) list += "\"<NULL>\"\r\n";
  dir.write("PLSTYLE.CFG", list);
  struct Step {
    std::vector<std::string> args;
    std::vector<std::string> slots;  // the first four
  };
  const Step steps[] = {
      // GLOW is there already (in lower case, typed by hand); an empty slot
      // is free, as the form reads it.
      {{"--style-add", "GLOW", "--style-add", "twin"}, {"TWIN", "<NULL>", "glow", "<NULL>"}},
      {{"--style-add", "RUSTY", "--style-remove", "glow.sty"}, {"TWIN", "RUSTY", "<NULL>", "<NULL>"}},
      {{"--style-remove", "NOWHERE"}, {"TWIN", "RUSTY", "<NULL>", "<NULL>"}},
  };
  for (const Step& step : steps) {
    std::vector<std::string> args = {"config"};
    args.insert(args.end(), step.args.begin(), step.args.end());
    const CommandRun run = RunInProcess(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected;
    for (const std::string& slot : step.slots) expected += "\"" + slot + "\"\r\n";
    for (int slot = 5; slot <= 20; ++slot) expected += "\"<NULL>\"\r\n";
    EXPECT_EQ(dir.read("PLSTYLE.CFG"), expected) << step.args.front();
  }
}

TEST_F(ConfigCommand, ARefusedValueLeavesEveryFileAsItWas) {
  // A folder with its settings, the list full: the usage error comes before
  // anything is written, also for the values of the line that were right.
  loadSettings();
  std::string full;
  for (int slot = 1; slot <= 20; ++slot) full += "\"S" + std::to_string(slot) + "\"\r\n";
  dir.write("PLSTYLE.CFG", full);
  const auto before = SettingsBytes(dir.path());
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"config", "--bbs-name", "New Name", "--style-add", "GLOW"},
       "the list of external styles is full (20 names), so 'GLOW' finds no slot; free one with "
       "--style-remove"},
      {{"config", "--bbs-name", "New Name", "--frame-colour", "pink"},
       "unknown colour 'pink' for '--frame-colour' (a colour of the pickers such as 'yellow bold on blue', "
       "or 'default')"},
      {{"config", "--banner", "News", "--sysop", std::string(26, 's')},
       "option '--sysop' takes at most 25 characters"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunInProcess(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "placardo: " + c.message + "; try 'placardo --help'\n");
    EXPECT_EQ(SettingsBytes(dir.path()), before) << c.message;
  }
  // A name in the list already needs no slot.
  const CommandRun again = RunInProcess({"config", "--style-add", "s7"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(SettingsBytes(dir.path()), before);
}

TEST_F(ConfigCommand, TextsBeyondAsciiAreStoredInCodePage437) {
  // A path of 40 characters (76 bytes of UTF-8) is taken whole.
  std::string path = "OUT/";
  for (int i = 0; i < 36; ++i) path += "\xC3\xA9";
  const CommandRun run =
      RunInProcess({"config", "--bbs-name", "Caf\xC3\xA9 \xE2\x95\x90 BBS", "--ansi", path});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string cfg = dir.read("PLACARDO.CFG");
  EXPECT_EQ(cfg.substr(0, cfg.find("\r\n")), "Caf\x82 \xCD BBS");
  EXPECT_NE(cfg.find("\r\nOUT/" + std::string(36, '\x82') + "\r\n"), std::string::npos);
}

TEST_F(ConfigCommand, DisplayPathsKeepTheirCaseAndAreFoundInAnyCase) {
  // A Linux board looks for the name as it is spelt.
  fs::create_directories(dir.path() / "text");
  const CommandRun set = RunInProcess(
      {"config", "--ansi", "text/bull1.ans", "--mono", "Text/Bull1.Mon", "--text", "TEXT/bull1.txt"});
  ASSERT_EQ(set.status, 0) << set.err;
  const std::string cfg = dir.read("PLACARDO.CFG");
  EXPECT_NE(cfg.find("\r\ntext/bull1.ans\r\nText/Bull1.Mon\r\nTEXT/bull1.txt\r\n"), std::string::npos) << cfg;
  // The folder is found whatever case the path gives it; a new file gets
  // its name as typed.
  dir.write("NEWS.TXT", "News\r\n");
  const CommandRun run = RunInProcess({"generate", "--style", "1", "NEWS.TXT"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FolderEntries(dir.path() / "text"),
            (std::vector<std::string>{"Bull1.Mon", "bull1.ans", "bull1.txt"}));
}

namespace {

// A listing of `config` as the options that set each of its lines again;
// comment lines ("# ...") left out.
std::vector<std::string> ListingAsOptions(const std::string& listing) {
  std::vector<std::string> args = {"config"};
  std::size_t start = 0;
  while (start < listing.size()) {
    const std::size_t end = listing.find('\n', start);
    const std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("#")) continue;
    const std::size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    args.push_back("--" + line.substr(0, colon));
    args.push_back(line.substr(colon + 2));
  }
  return args;
}

}  // namespace

TEST_F(ConfigCommand, ASavedListingRestoresEveryFileByteForByte) {
  // The first-run files, and files where every setting was changed (a
  // name typed in lower case into the list by hand, a colour of each kind).
  std::string list = "\"TWIN\"\r\n\"<NULL>\"\r\n\"glow\"\r\n";
  for (int slot = 4; slot <= 20; ++slot) list += "\"<NULL>\"\r\n";
  const std::vector<std::string> setAll = {"config",
                                           "--bbs-name",
                                           "Caf\xC3\xA9 \"Owl\", BBS",
                                           "--sysop",
                                           "  Bob  ",
                                           "--ansi",
                                           "out/Bull.ans",
                                           "--mono",
                                           "OUT\\BULL.MON",
                                           "--text",
                                           "c:\\bbs\\bull.txt",
                                           "--editor",
                                           "vi -c 'set ff'",
                                           "--banner",
                                           "News, again ",
                                           "--footer",
                                           " ",
                                           "--name-colour",
                                           "grey normal on red",
                                           "--banner-colour",
                                           "brown blink",
                                           "--frame-colour",
                                           "black normal on cyan"};
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    TempDir folder;
    loadSettings();
    if (changed) {
      ASSERT_EQ(RunInProcess(setAll).status, 0);
      folder.write("PLSTYLE.CFG", list);
    }
    const auto saved = SettingsBytes(folder.path());
    const CommandRun listing = RunInProcess({"config"});
    ASSERT_EQ(listing.status, 0) << listing.err;

    // Every setting changed to something else.
    std::vector<std::string> other = {"config", "--bbs-name", "Other", "--sysop",  "Other", "--ansi",
                                      "O.ANS",  "--mono",     "O.MON", "--text",   "O.TXT", "--editor",
                                      "ed",     "--banner",   "Other", "--footer", "Other"};
    for (std::string_view option : kColourOptionNames) {
      other.push_back("--" + std::string(option));
      other.push_back("white blink on magenta");
    }
    for (int slot = 1; slot <= 20; ++slot) {
      other.push_back("--style-" + std::to_string(slot));
      other.push_back("S" + std::to_string(slot));
    }
    const CommandRun change = RunInProcess(other);
    ASSERT_EQ(change.status, 0) << change.err;
    for (const std::string& name : kSettingsFiles)
      EXPECT_NE(SettingsBytes(folder.path())[name], saved.at(name));

    const CommandRun restore = RunInProcess(ListingAsOptions(listing.out));
    ASSERT_EQ(restore.status, 0) << restore.err;
    EXPECT_EQ(SettingsBytes(folder.path()), saved);
    EXPECT_EQ(RunInProcess({"config"}).out, listing.out);
  }
}

TEST_F(ConfigCommand, EveryOptionTakesOnlyValuesItsFileGivesBackTheSame) {
  loadSettings();
  // Each text option with the longest value it takes: a character of two
  // bytes in UTF-8 at its end, quotes and a comma inside.
  struct Text {
    std::string option;
    int longest;
  };
  const Text texts[] = {{"bbs-name", kBbsNameLength},    {"sysop", kSysopNameLength},
                        {"ansi", kDisplayPathLength},    {"mono", kDisplayPathLength},
                        {"text", kDisplayPathLength},    {"editor", kEditorCommandLength},
                        {"banner", kBannerLength},       {"footer", kBannerLength},
                        {"style-add", kStyleNameLength}, {"style-7", kStyleNameLength}};
  const std::string noGlyph = "\xE6\x97\xA5";    // a CJK character
  const std::string atControl = "\xE2\x99\xAA";  // the note code page 437 keeps at 13
  for (const Text& t : texts) {
    SCOPED_TRACE(t.option);
    const bool style = t.option.starts_with("style");
    const std::string inside = style ? "A," : "A \"b\", c";
    const std::string longest =
        inside + std::string(static_cast<std::size_t>(t.longest) - inside.size() - 1, 'x') + "\xC3\xA9";
    for (const std::string& refused : {longest + "x", "A" + noGlyph, "A" + atControl, std::string("A\tB"),
                                       std::string(style ? "A\"B" : "A\rB")}) {
      const auto before = SettingsBytes(dir.path());
      const CommandRun run = RunInProcess({"config", "--" + t.option, refused});
      EXPECT_EQ(run.status, 2) << refused;
      EXPECT_TRUE(run.err.starts_with("placardo: option '--" + t.option + "' ")) << run.err;
      EXPECT_EQ(SettingsBytes(dir.path()), before) << refused;
    }
    const CommandRun taken = RunInProcess({"config", "--" + t.option, longest});
    ASSERT_EQ(taken.status, 0) << taken.err;
    // Listed back as given (an added style in the slot it took).
    const std::string key = t.option == "style-add" ? "style-1" : t.option;
    const std::string shown = t.option == "style-add" ? "A," + std::string(5, 'X') + "\xC3\xA9" : longest;
    EXPECT_NE(("\n" + RunInProcess({"config"}).out).find("\n" + key + ": " + shown + "\n"),
              std::string::npos);
  }
  // The colours and the files of --defaults by name only.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--frame-colour", "pink"},
                                               {"--name-colour", "Default"},
                                               {"--banner-colour", "\x1b[1;33;41m"},
                                               {"--defaults", "PLACARDO"},
                                               {"--defaults", "BULL1.BBS"}}) {
    std::vector<std::string> line = {"config"};
    line.insert(line.end(), args.begin(), args.end());
    const auto files = SettingsBytes(dir.path());
    const CommandRun run = RunInProcess(line);
    EXPECT_EQ(run.status, 2) << args[1];
    EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
    EXPECT_EQ(SettingsBytes(dir.path()), files) << args[1];
  }
}

TEST_F(ConfigCommand, AFileCutShortIsRebuiltWithItsValuesOrItsFirstRunContents) {
  // The first-run files of an empty folder, and each file's values given
  // in full.
  TempDir firstRun;
  loadSettings();
  const auto fresh = SettingsBytes(firstRun.path());
  std::vector<std::string> slots;
  for (int slot = 1; slot <= 20; ++slot) {
    slots.push_back("--style-" + std::to_string(slot));
    slots.push_back(slot == 2 ? "TWIN" : "<NULL>");
  }
  std::vector<std::string> colours;
  for (std::string_view option : kColourOptionNames) {
    colours.push_back("--" + std::string(option));
    colours.push_back("cyan on blue");
  }
  struct Case {
    std::string file;
    std::vector<std::string> values;  // every value the file holds
  };
  const Case cases[] = {
      {"PLACARDO.CFG",
       {"--bbs-name", "Owl", "--sysop", "Sam", "--ansi", "B.ANS", "--mono", "B.MON", "--text", "B.TXT"}},
      {"PLSTYLE.CFG", slots},
      {"PLEDITOR.CFG", {"--editor", "nano"}},
      {"PLACARDO.CFN", {"--banner", "News", "--footer", " "}},
      {"PLCOLOR.SET", colours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The bytes the values give in a folder of their own.
    std::map<std::string, std::string> rebuilt;
    {
      TempDir own;
      std::vector<std::string> args = {"config"};
      args.insert(args.end(), c.values.begin(), c.values.end());
      ASSERT_EQ(RunInProcess(args).status, 0);
      rebuilt = SettingsBytes(own.path());
    }
    fs::create_directories(dir.path() / "BBS");
    fs::current_path(dir.path() / "BBS");
    loadSettings();
    const std::string whole = e2e::ReadBytes(c.file);
    fs::current_path(dir.path());
    const std::string half = c.file == "PLEDITOR.CFG" ? "" : whole.substr(0, whole.size() / 2);
    dir.write("BBS/" + c.file, half);
    const auto cut = SettingsBytes(dir.path() / "BBS");

    // Part of the values, or a generation: the file named, and the way to
    // rebuild it; nothing touched.
    // (PLEDITOR.CFG holds one value, read as far as it goes; the start of a
    // generation reads only the first name of the list.)
    std::vector<std::vector<std::string>> refused;
    if (c.values.size() > 2) refused.push_back({"--dir", "BBS", "config", c.values[0], c.values[1]});
    if (c.values.size() > 2 && c.file != "PLSTYLE.CFG") {
      refused.push_back({"--dir", "BBS", "generate", "--style", "1", "-"});
    }
    for (const std::vector<std::string>& args : refused) {
      const CommandRun run = RunInProcess(args);
      EXPECT_EQ(run.status, 1);
      const std::string named = "BBS/" + c.file;
      EXPECT_TRUE(run.err.starts_with("placardo: " + named + ": ends too early\nplacardo: rebuild " + named +
                                      " with 'placardo --dir BBS config --defaults " + c.file +
                                      "', or give config all of " + c.values[0]))
          << run.err;
      EXPECT_EQ(SettingsBytes(dir.path() / "BBS"), cut);
    }
    // Every value: that file whole, the others as they were.
    std::vector<std::string> all = {"--dir", "BBS", "config"};
    all.insert(all.end(), c.values.begin(), c.values.end());
    const CommandRun full = RunInProcess(all);
    EXPECT_EQ(full.status, 0) << full.err;
    auto expected = cut;
    expected[c.file] = rebuilt[c.file];
    EXPECT_EQ(SettingsBytes(dir.path() / "BBS"), expected);

    // Its first-run contents, in any case of its name; no other file is
    // touched, nor made where it is missing.
    dir.write("BBS/" + c.file, half);
    const std::string other = c.file == "PLCOLOR.SET" ? "PLACARDO.CFG" : "PLCOLOR.SET";
    fs::remove(dir.path() / "BBS" / other);
    std::string lower = c.file;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto before = SettingsBytes(dir.path() / "BBS");
    const CommandRun first = RunInProcess({"--dir", "BBS", "config", "--defaults", lower});
    EXPECT_EQ(first.status, 0) << first.err;
    expected = before;
    expected[c.file] = fresh.at(c.file);
    EXPECT_EQ(SettingsBytes(dir.path() / "BBS"), expected);
    fs::remove_all(dir.path() / "BBS");
  }
}

TEST_F(ConfigCommand, FirstRunContentsCommitWithTheOtherChangesOrNotAtAll) {
  // The new PLACARDO.CFG cannot be written where a folder holds its name:
  // the first-run editor file asked for on the same line stays as it was.
  loadSettings();
  dir.write("PLEDITOR.CFG", "vi\r\n");
  fs::remove(dir.path() / "PLACARDO.CFG");
  fs::create_directory(dir.path() / "PLACARDO.CFG");
  const std::vector<std::string> bbsValues = {"--bbs-name", "Owl",    "--sysop", "Sam",    "--ansi",
                                              "B.ANS",      "--mono", "B.MON",   "--text", "B.TXT"};
  std::vector<std::string> args = {"config", "--defaults", "PLEDITOR.CFG"};
  args.insert(args.end(), bbsValues.begin(), bbsValues.end());
  const CommandRun refused = RunInProcess(args);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "placardo: PLACARDO.CFG: PATH / FILE ACCESS ERROR! (is a folder)\n");
  EXPECT_EQ(e2e::ReadBytes(dir.path() / "PLEDITOR.CFG"), "vi\r\n");

  // Where it can be written, both files change together.
  fs::remove(dir.path() / "PLACARDO.CFG");
  const CommandRun done = RunInProcess(args);
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(e2e::ReadBytes(dir.path() / "PLEDITOR.CFG"), DefaultSettings().editorCommand + "\r\n");
  EXPECT_EQ(e2e::ReadBytes(dir.path() / "PLACARDO.CFG"), "Owl\r\nSam\r\nB.ANS\r\nB.MON\r\nB.TXT\r\n");
}
