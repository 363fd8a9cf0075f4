// The bash completion of both programs, run in bash as the shell runs it:
// what it offers after each kind of word, and that everything it offers is
// taken by the programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "colours/colour_pickers.h"
#include "platform/process/command_line.h"
#include "run_placardo.h"
#include "shell/command_line_choices.h"
#include "shell/command_line_request.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// What the completion of `program` offers for a command line whose last
// word is the one being completed, run in the current folder.
std::vector<std::string> Offered(const std::string& program, const std::vector<std::string>& words) {
  std::string line = "source " +
                     e2e::ShellQuoted((SourceDir() / "packaging/bash-completion" / program).string()) +
                     "; COMP_WORDS=(" + e2e::ShellQuoted(program);
  for (const std::string& word : words) line += " " + e2e::ShellQuoted(word);
  line += "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _" + program + "; printf '%s\\n' \"${COMPREPLY[@]}\"";
  const e2e::CommandResult result = e2e::RunCommand("bash -c " + e2e::ShellQuoted(line));
  EXPECT_EQ(result.status, 0) << line;
  std::vector<std::string> offered;
  std::istringstream lines(result.output);
  for (std::string word; std::getline(lines, word);) {
    if (!word.empty()) offered.push_back(word);
  }
  std::sort(offered.begin(), offered.end());
  return offered;
}

bool Holds(const std::vector<std::string>& offered, const std::string& word) {
  return std::find(offered.begin(), offered.end(), word) != offered.end();
}

// A command line of placardo that is a usage error only for its values,
// never for an option it lacks.
bool KnowsOption(const std::vector<std::string>& args) {
  try {
    ParsePlacardoArguments(args);
  } catch (const UsageError& error) {
    return !std::string(error.what()).starts_with("unknown option");
  }
  return true;
}

class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v bash > /dev/null") != 0) GTEST_SKIP() << "bash is not installed";
    // A settings folder with a style list typed in lower case, in any
    // case of its name, and files of each kind.
    fs::create_directory("BBS");
    dir.write("BBS/plstyle.cfg", "\"TWIN\"\r\n\"<NULL>\"\r\n\"glow\"\r\n");
    dir.write("BBS/GLOW.STY", "");
    dir.write("Mine.sty", "");
    dir.write("NEWS.TXT", "");
  }

  TempDir dir;
};

}  // namespace

TEST_F(Completion, OffersWhatEachWordCanBe) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> offered;  // sorted
  };
  const Case cases[] = {
      {{""}, {"--dir", "--help", "--version", "config", "generate", "show"}},
      {{"gen"}, {"generate"}},
      {{"generate", "--t"}, {"--text", "--title"}},
      {{"generate", "--fa"}, {"--fail-empty"}},
      {{"--dir", "BBS", "generate", "--style", "g"}, {"glow"}},
      {{"--dir=BBS", "generate", "--style", "T"}, {"TWIN"}},
      {{"--dir", "=", "BBS", "generate", "--style", "T"}, {"TWIN"}},
      {{"generate", "--style", "M"}, {"Mine.sty"}},
      {{"generate", "--style", "comp"}, {"comp-paper"}},
      {{"generate", "--title", "a"}, {"arrowhead"}},
      {{"generate", "--mono", "n"}, {"none"}},
      {{"generate", "--style", "1", "N"}, {"NEWS.TXT"}},
      {{"--dir", "BBS", "config", "--style-2", ""}, {"<NULL>", "TWIN", "glow"}},
      {{"config", "--defaults", "PLC"}, {"PLCOLOR.SET"}},
      {{"config", "--frame-colour", "=", "grey-blink-on-b"},
       {"grey-blink-on-black", "grey-blink-on-blue", "grey-blink-on-brown"}},
      {{"config", "--def"}, {"--defaults"}},
      {{"config", "--banner", ""}, {}},
      {{"show", "--"}, {"--help", "--html", "--png"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += word + " ";
    EXPECT_EQ(Offered("placardo", c.words), c.offered) << shown;
  }
  EXPECT_EQ(Offered("borduro", {"--dir", "BBS", "G"}), std::vector<std::string>{"GLOW"});
  EXPECT_EQ(Offered("borduro", {"--d"}), std::vector<std::string>{"--dir"});
}

TEST_F(Completion, EverythingOfferedIsTakenAndEveryPickIsOffered) {
  // Options of each command.
  for (const char* command : {"generate", "config", "show"}) {
    for (const std::string& option : Offered("placardo", {command, "--"})) {
      EXPECT_TRUE(KnowsOption({command, option, "x"})) << command << " " << option;
    }
  }
  // Every style offered is an internal style, a listed one or a file.
  std::set<int> internal;
  for (const std::string& style : Offered("placardo", {"generate", "--style", ""})) {
    const StyleChoice choice = ParseStyleChoice(style);
    internal.insert(choice.internal);
  }
  for (int style = 1; style <= 14; ++style) EXPECT_EQ(internal.count(style), 1u) << style;
  // Every colour offered is taken, and every pick is offered by the name the
  // listing gives it.
  const std::vector<std::string> colours = Offered("placardo", {"config", "--name-colour", ""});
  for (const std::string& colour : colours) {
    EXPECT_NO_THROW(ParsePlacardoArguments(std::vector<std::string>{"config", "--name-colour", colour}))
        << colour;
  }
  for (int foreground = 0; foreground < 32; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const auto choice = ChoiceOfScreenColours(foreground, background);
      if (!choice) continue;
      std::string name = ColourChoiceName(*choice).value_or("");
      std::replace(name.begin(), name.end(), ' ', '-');
      EXPECT_TRUE(Holds(colours, name)) << name;
    }
  }
}
