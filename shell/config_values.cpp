#include "shell/config_values.h"

#include "colours/colour_pickers.h"
#include "platform/process/command_line.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8_text.h"
#include "settings/settings_files.h"
#include "shell/colour_screen.h"

namespace {

std::string optionName(std::string_view option) { return "'--" + std::string(option) + "'"; }

// The setting's first-run colour.
ColourSetting firstRunColour(std::size_t colour) {
  Settings defaults = DefaultSettings();
  return *ColoursInOrder(defaults)[colour];
}

bool same(const ColourSetting& one, const ColourSetting& other) {
  return one.sequence == other.sequence && one.foreground == other.foreground &&
         one.background == other.background;
}

// A colour sequence with its control characters in caret form: "^[[1;37;44m".
std::string caretForm(const std::string& sequence) {
  std::string shown;
  for (char c : sequence) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      shown += '^';
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += Cp437ToUtf8(byte);
    }
  }
  return shown;
}

// The name of the pick whose screen colours a stored colour has.
std::optional<std::string> nameOfScreenColours(const ColourSetting& stored) {
  const std::optional<ColourChoice> choice = ChoiceOfScreenColours(stored.foreground, stored.background);
  return choice ? ColourChoiceName(*choice) : std::nullopt;
}

}  // namespace

std::string Cp437Value(std::string_view written, std::string_view option) {
  if (IsUtf8BeyondAscii(written)) {
    for (std::size_t at = 0; at < written.size();) {
      const Utf8Character character = Utf8CharacterAt(written, at);
      if (character.length == 0) {
        ++at;
        continue;
      }
      if (Cp437ForCharacter(character.point) == '?') {
        throw UsageError("option " + optionName(option) +
                         " takes the characters of code page 437 only, not '" +
                         std::string(written.substr(at, character.length)) + "'");
      }
      at += character.length;
    }
  }
  return TextForCp437Screen(written);
}

void RefuseQuoteInStyleName(std::string_view name, std::string_view option) {
  if (name.find('"') != std::string_view::npos) {
    throw UsageError("option " + optionName(option) +
                     " takes no '\"' (it would end the name in PLSTYLE.CFG)");
  }
}

ColourSetting ColourValue(std::string_view written, std::size_t colour, std::string_view option) {
  if (written == kFirstRunColour) return firstRunColour(colour);
  const std::optional<ColourChoice> choice = ChoiceNamed(written);
  if (!choice) {
    throw UsageError("unknown colour '" + std::string(written) + "' for " + optionName(option) +
                     " (a colour of the pickers such as 'yellow bold on blue', or 'default')");
  }
  ColourSetting stored;
  StoreColourChoice(stored, *choice);
  return stored;
}

ListedColour ListColour(const ColourSetting& stored, std::size_t colour) {
  if (const std::optional<ColourChoice> choice = ChoiceOfSequence(stored.sequence)) {
    if (const std::optional<std::string> name = ColourChoiceName(*choice)) {
      ColourSetting picked;
      StoreColourChoice(picked, *choice);
      if (same(picked, stored)) return {*name, {}};
    }
  }
  const std::optional<std::string> looks = nameOfScreenColours(stored);
  const std::string sequence = caretForm(stored.sequence);
  if (same(stored, firstRunColour(colour))) {
    return {std::string(kFirstRunColour), std::string(kFirstRunColour) + " is " +
                                              (looks ? *looks + " " : std::string()) + "(" + sequence + ")"};
  }
  return {std::nullopt, (looks ? *looks + " " : std::string()) + "(" + sequence +
                            "), as typed into PLCOLOR.SET: no colour of the pickers writes it"};
}
