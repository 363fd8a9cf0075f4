// Keys in the form of the progressive keyboard protocol (kitty's "CSI u"):
// ESC [ code[:alternates] [; modifiers[:event] [; text]] u. With its first
// flag, "disambiguate escape codes", a terminal sends Esc as ESC [ 27 u and
// Ctrl and Alt with a key in this form, so that none of them can be taken
// for the start of another sequence; the other keys keep their usual forms.
// The codes are Unicode code points, and private-use ones for the keys that
// have none (the keypad among them).

#include <charconv>
#include <string_view>

#include "platform/keys/key_decoder.h"
#include "platform/text/cp437.h"

namespace {

// The protocol's modifier bits (its parameter is 1 + their sum).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kLocks = 64 | 128;  // Caps Lock and Num Lock: no key of their own
constexpr int kReleased = 3;      // the event of a key let go

// The number at the front of `text`, and the rest after it; -1 when none.
int TakeNumber(std::string_view& text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return -1;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// The keypad's private-use codes (57399 keypad 0 ... 57426 keypad Delete).
KeyCode KeypadKey(int code) {
  static constexpr std::string_view kTyped = "0123456789./*-+\r=";
  if (code >= 57399 && code < 57399 + static_cast<int>(kTyped.size())) {
    return KeyCode(1, kTyped[static_cast<std::size_t>(code - 57399)]);
  }
  switch (code) {
    case 57417:
      return keys::Left;
    case 57418:
      return keys::Right;
    case 57419:
      return keys::Up;
    case 57420:
      return keys::Down;
    case 57421:
      return keys::PgUp;
    case 57422:
      return keys::PgDn;
    case 57423:
      return keys::Home;
    case 57424:
      return keys::End;
    case 57425:
      return keys::Ins;
    case 57426:
      return keys::Del;
    default:
      return KeyCode();
  }
}

}  // namespace

KeyCode KeyForCsiU(std::string_view parameters) {
  const int code = TakeNumber(parameters);
  if (code < 0) return KeyCode();
  // The shifted and base-layout alternates are not needed.
  while (!parameters.empty() && parameters.front() != ';') parameters.remove_prefix(1);
  int bits = 0;
  if (!parameters.empty()) {
    parameters.remove_prefix(1);
    const int modifiers = parameters.empty() || parameters.front() == ';' ? 1 : TakeNumber(parameters);
    if (modifiers < 1) return KeyCode();
    bits = (modifiers - 1) & ~kLocks;
    if (!parameters.empty() && parameters.front() == ':') {
      parameters.remove_prefix(1);
      if (TakeNumber(parameters) == kReleased) return KeyCode();
    }
  }
  // Super, Hyper and Meta have no PC keys.
  if ((bits & ~(kShift | kAlt | kCtrl)) != 0) return KeyCode();
  switch (code) {
    case 27:
      return keys::Esc;
    case 13:
      return keys::Enter;
    case 9:
      return (bits & kShift) != 0 ? keys::Extended(15) : keys::Tab;
    case 8:
    case 127:
      return keys::Backspace;
    default:
      break;
  }
  if (code >= 57344) return KeypadKey(code);
  if (code < 32) return KeyCode();
  // The PC gives Alt precedence over Ctrl, and Ctrl over Shift.
  if ((bits & kAlt) != 0) return code < 127 ? AltKeyFor(static_cast<char>(code)) : KeyCode();
  if ((bits & kCtrl) != 0) {
    // Ctrl with a letter or one of @ [ \ ] ^ _ is its control character.
    const int upper = code >= 'a' && code <= 'z' ? code - 32 : code;
    if (upper >= '@' && upper <= '_') return KeyCode(1, static_cast<char>(upper & 0x1F));
    return KeyCode();
  }
  if (code < 127) {
    const bool upper = (bits & kShift) != 0 && code >= 'a' && code <= 'z';
    return KeyCode(1, static_cast<char>(upper ? code - 32 : code));
  }
  const int cp437 = UnicodeToCp437(static_cast<char32_t>(code));
  if (cp437 < 128) return KeyCode();
  return KeyCode(1, static_cast<char>(cp437));
}
