#include "platform/process/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<KnownOption, 5> kKnown = {{
    {"style", true},
    {"title", true},
    {"text", true},
    {"add", false, 'a'},
    {"help", false, 'h'},
}};

// Options as "name=value" (or "name" alone) and operands, for one look.
std::string summary(const ParsedArguments& parsed) {
  std::string text;
  for (const ParsedOption& option : parsed.options) {
    text += option.name + (option.value.empty() ? "" : "=" + option.value) + " ";
  }
  text += "|";
  for (const std::string& operand : parsed.operands) text += " " + operand;
  return text;
}

}  // namespace

TEST(CommandLine, LongOptionsInEveryGnuForm) {
  struct Case {
    std::vector<std::string> args;
    OperandPolicy policy;
    std::string expected;
  };
  const Case cases[] = {
      {{"--style=3", "IN.TXT"}, OperandPolicy::Anywhere, "style=3 | IN.TXT"},
      {{"--style", "3", "IN.TXT"}, OperandPolicy::Anywhere, "style=3 | IN.TXT"},
      {{"IN.TXT", "--add", "--sty", "block"}, OperandPolicy::Anywhere, "add style=block | IN.TXT"},
      {{"--style=a=b", "--title="}, OperandPolicy::Anywhere, "style=a=b title |"},
      {{"--style", "--add"}, OperandPolicy::Anywhere, "style=--add |"},
      {{"--add", "--", "--title", "-"}, OperandPolicy::Anywhere, "add | --title -"},
      {{"-", "-h"}, OperandPolicy::Anywhere, "help | -"},
      {{"-a", "IN.TXT", "-h"}, OperandPolicy::Anywhere, "add help | IN.TXT"},
      {{"--add", "generate", "--bogus", "x"}, OperandPolicy::StopAtFirst, "add | generate --bogus x"},
      {{"--", "--add"}, OperandPolicy::StopAtFirst, "| --add"},
      {{}, OperandPolicy::Anywhere, "|"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summary(ParseArguments(c.args, kKnown, c.policy)), c.expected) << c.expected;
  }
}

TEST(CommandLine, MisfitsAreUsageErrorsWithOneSentence) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-ah"}, "unknown option '-ah'"},
      {{"-s"}, "unknown option '-s'"},  // --style has no short form
      {{"--t", "1"}, "ambiguous option '--t' (--title, --text)"},
      {{"--style"}, "option '--style' needs a value"},
      {{"--add=yes"}, "option '--add' takes no value"},
      {{"--ad=yes"}, "option '--add' takes no value"},
      {{"IN.TXT", "--"}, ""},  // not an error: the line ends the options
  };
  for (const Case& c : cases) {
    if (c.message.empty()) {
      EXPECT_NO_THROW(ParseArguments(c.args, kKnown, OperandPolicy::Anywhere));
      continue;
    }
    try {
      ParseArguments(c.args, kKnown, OperandPolicy::Anywhere);
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_EQ(UsageErrorLine("placardo", error), "placardo: " + c.message + "; try 'placardo --help'");
    }
  }
}
