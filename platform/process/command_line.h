#pragma once
// Reading a command line the way GNU tools do: long options written
// "--name", "--name=value" or "--name value", any unambiguous beginning of a
// name standing for the name, a single letter "-h" for the option that
// takes it ("--help"), and "--" ending the options. Nothing is checked
// beyond the form; what the options mean is the program's business.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One option a command accepts.
struct KnownOption {
  std::string_view name;  // without the leading "--"
  bool takesValue = false;
  char letter = 0;  // its short form "-h", or 0 for none
};

struct ParsedOption {
  std::string name;   // the full name from the KnownOption
  std::string value;  // empty for an option without a value
};

struct ParsedArguments {
  std::vector<ParsedOption> options;  // in the order given
  std::vector<std::string> operands;  // everything that is not an option
};

// A command line that does not fit its command; what() is the one sentence
// for the user, without the program's name.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the options of a command end.
enum class OperandPolicy {
  // Options may stand before, between and after the operands.
  Anywhere,
  // The first operand ends the options: it and everything after it are
  // returned as operands unread (a subcommand and its own arguments).
  StopAtFirst,
};

// Splits args into options and operands. Throws UsageError for an unknown
// or ambiguous option, a value missing after an option that takes one, or
// a value given to an option that takes none. "-" alone is an operand.
ParsedArguments ParseArguments(std::span<const std::string> args, std::span<const KnownOption> accepted,
                               OperandPolicy policy);

// The line a usage error is reported with on stderr, hint included:
// "placardo: unknown option '--x'; try 'placardo --help'". Control bytes in
// the names it quotes are shown (PrintableName).
std::string UsageErrorLine(std::string_view program, const UsageError& error);
