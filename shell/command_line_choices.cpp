#include "shell/command_line_choices.h"

#include <array>
#include <cctype>
#include <charconv>

#include "generator/internal_styles.h"
#include "platform/process/command_line.h"
#include "settings/settings.h"

namespace {

constexpr std::array<std::string_view, 7> kTitleNames = {"none",  "flare", "single",   "double",
                                                         "thick", "shade", "arrowhead"};

// The letters and digits of a text, lower case.
std::string lettersAndDigits(std::string_view text) {
  std::string kept;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) && byte < 128) kept.push_back(static_cast<char>(std::tolower(byte)));
  }
  return kept;
}

// A whole text of decimal digits as a number in [low, high]; 0 otherwise.
int smallNumber(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) return 0;
  return value;
}

// "NAME.STY" in any case, with a name before the extension.
bool endsWithStyleExtension(std::string_view text) {
  return text.size() > 4 && text[text.size() - 4] == '.' &&
         lettersAndDigits(text.substr(text.size() - 3)) == "sty";
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// What --style takes, for its refusals.
constexpr std::string_view kStyleChoices =
    " (a number 1-14, a style name such as 'block', a file NAME.STY or a NAME of the external-style list)";

// A name that a slot of the external-style list could hold: no longer than
// a slot, no folder and no extension; a number is a style number.
bool CouldBeListed(std::string_view text) {
  return !text.empty() && text.size() <= static_cast<std::size_t>(kStyleNameLength) &&
         text.find_first_of("/\\.") == std::string_view::npos &&
         text.find_first_not_of("-0123456789") != std::string_view::npos;
}

}  // namespace

StyleChoice ParseStyleChoice(std::string_view written) {
  if (int number = smallNumber(written, 1, kInternalStyleCount)) return {number, {}, {}};
  if (endsWithStyleExtension(written)) return {0, std::string(written), {}};
  const std::string wanted = lettersAndDigits(written);
  for (int style = 1; !wanted.empty() && style <= kInternalStyleCount; ++style) {
    // The label is the name, blanks, then "-" and the text width.
    const std::string& label = InternalStyleLabel(style);
    const std::string name = lettersAndDigits(label.substr(0, label.rfind('-')));
    if (wanted == name || wanted == lettersAndDigits(label)) return {style, {}, {}};
  }
  if (CouldBeListed(written)) return {0, {}, std::string(written)};
  throw UsageError(UnlistedStyleMessage(written));
}

int ParseTitleChoice(std::string_view written) {
  if (int number = smallNumber(written, 1, 6)) return number;
  std::string wanted = lettersAndDigits(written);
  if (wanted.size() > 3 && wanted.ends_with("box")) wanted.resize(wanted.size() - 3);
  for (std::size_t title = 0; title < kTitleNames.size(); ++title) {
    if (wanted == kTitleNames[title]) return static_cast<int>(title);
  }
  throw UsageError("unknown title frame " + quoted(written) +
                   " (1-6, flare, single, double, thick, shade, arrowhead or none)");
}

std::string_view TitleChoiceName(int title) {
  if (title < 0 || title >= static_cast<int>(kTitleNames.size())) return "none";
  return kTitleNames[static_cast<std::size_t>(title)];
}

std::string UnlistedStyleMessage(std::string_view written) {
  return "unknown style " + quoted(written) + std::string(kStyleChoices);
}
