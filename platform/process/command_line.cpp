#include "platform/process/command_line.h"

#include <optional>
#include <vector>

#include "platform/text/printable_name.h"

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The name without the number it ends in ("style-" for "style-12"), or
// empty when it ends in none.
std::string_view NumberedFamily(std::string_view name) {
  const std::size_t digits = name.find_last_not_of("0123456789");
  if (digits == std::string_view::npos || digits + 1 == name.size()) return {};
  return name.substr(0, digits + 1);
}

// The options an ambiguous beginning may stand for, as the user writes
// them: "--banner, --bbs-name"; a run of numbered ones as its ends,
// "--style-1 ... --style-20".
std::string CandidateList(const std::vector<std::string_view>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::size_t last = i;
    const std::string_view family = NumberedFamily(names[i]);
    while (!family.empty() && last + 1 < names.size() && NumberedFamily(names[last + 1]) == family) ++last;
    list += (list.empty() ? "--" : ", --") + std::string(names[i]);
    if (last > i + 1) list += " ... --" + std::string(names[last]);
    if (last == i + 1) list += ", --" + std::string(names[last]);
    i = last;
  }
  return list;
}

// The accepted option that `written` names: the exact name, or the only
// name that begins with it.
const KnownOption& findOption(std::string_view written, std::span<const KnownOption> accepted) {
  const KnownOption* found = nullptr;
  std::vector<std::string_view> candidates;
  for (const KnownOption& known : accepted) {
    if (known.name == written) return known;
    if (!written.empty() && known.name.substr(0, written.size()) == written) {
      found = &known;
      candidates.push_back(known.name);
    }
  }
  if (candidates.size() == 1) return *found;
  if (candidates.size() > 1) {
    throw UsageError("ambiguous option " + quoted("--" + std::string(written)) + " (" +
                     CandidateList(candidates) + ")");
  }
  throw UsageError("unknown option " + quoted("--" + std::string(written)));
}

// The name of the accepted option whose short form `written` ("-q") is.
std::string_view optionOfLetter(std::string_view written, std::span<const KnownOption> accepted) {
  for (const KnownOption& known : accepted) {
    if (written.size() == 2 && known.letter != 0 && written[1] == known.letter) return known.name;
  }
  throw UsageError("unknown option " + quoted(written));
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string> args, std::span<const KnownOption> accepted,
                               OperandPolicy policy) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    const bool looksLikeOption = arg.size() > 1 && arg[0] == '-';
    if (optionsEnded || !looksLikeOption) {
      if (policy == OperandPolicy::StopAtFirst && !optionsEnded) {
        parsed.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
        return parsed;
      }
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      if (policy == OperandPolicy::StopAtFirst) {
        parsed.operands.assign(args.begin() + static_cast<std::ptrdiff_t>(at + 1), args.end());
        return parsed;
      }
      continue;
    }

    std::string_view written;
    std::optional<std::string> attached;
    if (arg[1] != '-') {
      written = optionOfLetter(arg, accepted);
    } else {
      written = std::string_view(arg).substr(2);
      const std::size_t equals = written.find('=');
      if (equals != std::string_view::npos) {
        attached = std::string(written.substr(equals + 1));
        written = written.substr(0, equals);
      }
    }
    const KnownOption& known = findOption(written, accepted);
    const std::string display = quoted("--" + std::string(known.name));
    ParsedOption option{std::string(known.name), {}};
    if (known.takesValue) {
      if (attached) {
        option.value = *attached;
      } else if (at + 1 < args.size()) {
        option.value = args[++at];
      } else {
        throw UsageError("option " + display + " needs a value");
      }
    } else if (attached) {
      throw UsageError("option " + display + " takes no value");
    }
    parsed.options.push_back(std::move(option));
  }
  return parsed;
}

std::string UsageErrorLine(std::string_view program, const UsageError& error) {
  // The names the sentence quotes are the only bytes in it that the user
  // typed.
  return std::string(program) + ": " + PrintableName(error.what()) + "; try '" + std::string(program) +
         " --help'";
}
