// The one table of escape sequences the decoder knows, each with the PC key
// it stands for. A key usually has several forms, because terminal families
// disagree and a terminal sends SS3 ("ESC O") forms in application mode.
// Keys the programs do not bind (F11, F12, the Shift, Ctrl and Alt forms of
// the function and cursor keys) are decoded too, as the extended keys a PC
// keyboard gives for them, so that a screen can refuse or ignore them.

#include <array>
#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"

namespace {

struct KeySequence {
  std::string afterEsc;  // the bytes after the leading Esc
  KeyCode key;
};

// A key with its PC scan codes alone and with each modifier; 0 where the PC
// has no code of its own for that combination (Shift with a cursor key
// gives the plain key there, so its sequence is left undecoded).
struct ModifiedKey {
  const char* finals;  // xterm: final letters of "ESC [ 1 ; m X" (and "ESC O m X")
  const char* tildes;  // xterm/vt220: numbers of "ESC [ n ; m ~"
  int shift;
  int ctrl;
  int alt;
};

// The cursor and editing keys, and F1-F4 in xterm's letter forms (their
// "ESC [ n ~" forms are in kFunctionKeys). The plain forms are listed in
// AddPlainForms; the other columns are the PC's extended codes.
const std::vector<ModifiedKey>& ModifiedKeys() {
  static const std::vector<ModifiedKey> table = {
      // clang-format off
      {"A", "",   0,   141, 152},  // Up
      {"B", "",   0,   145, 160},  // Down
      {"C", "",   0,   116, 157},  // Right
      {"D", "",   0,   115, 155},  // Left
      {"H", "17", 0,   119, 151},  // Home (rxvt numbers it 7)
      {"F", "48", 0,   117, 159},  // End (rxvt numbers it 8)
      {"",  "2",  0,   146, 162},  // Ins
      {"",  "3",  0,   147, 163},  // Del
      {"",  "5",  0,   132, 153},  // PgUp
      {"",  "6",  0,   118, 161},  // PgDn
      {"P", "",   84,  94,  104},  // F1
      {"Q", "",   85,  95,  105},  // F2
      {"R", "",   86,  96,  106},  // F3
      {"S", "",   87,  97,  107},  // F4
      // clang-format on
  };
  return table;
}

// Function keys in the "ESC [ n ~" family (vt220, rxvt, putty, tmux; F5 and
// up everywhere): their numbers, which skip 16 and 22, with their PC codes
// alone, with Shift, Ctrl and Alt.
struct FunctionKey {
  int number;
  int plain;
  int shift;
  int ctrl;
  int alt;
};
constexpr std::array<FunctionKey, 12> kFunctionKeys = {{
    {11, 59, 84, 94, 104},     // F1
    {12, 60, 85, 95, 105},     // F2
    {13, 61, 86, 96, 106},     // F3
    {14, 62, 87, 97, 107},     // F4
    {15, 63, 88, 98, 108},     // F5
    {17, 64, 89, 99, 109},     // F6
    {18, 65, 90, 100, 110},    // F7
    {19, 66, 91, 101, 111},    // F8
    {20, 67, 92, 102, 112},    // F9
    {21, 68, 93, 103, 113},    // F10
    {23, 133, 135, 137, 139},  // F11
    {24, 134, 136, 138, 140},  // F12
}};

// xterm's modifier parameter m is 1 + the sum of Shift 1, Alt 2 and Ctrl 4.
// The PC keyboard gives Alt precedence over Ctrl, and Ctrl over Shift.
int CodeForModifier(int modifier, int shift, int ctrl, int alt) {
  const int bits = modifier - 1;
  if (bits & 2) return alt;
  if (bits & 4) return ctrl;
  if (bits & 1) return shift;
  return 0;
}

void AddModifiedForms(std::vector<KeySequence>& table) {
  for (int modifier = 2; modifier <= 8; ++modifier) {
    const std::string m = std::to_string(modifier);
    for (const ModifiedKey& key : ModifiedKeys()) {
      const int code = CodeForModifier(modifier, key.shift, key.ctrl, key.alt);
      if (code == 0) continue;
      for (const char* final = key.finals; *final; ++final) {
        table.push_back({"[1;" + m + *final, keys::Extended(code)});
        table.push_back({"O" + m + *final, keys::Extended(code)});  // older xterm, konsole
      }
      for (const char* number = key.tildes; *number; ++number)
        table.push_back({std::string("[") + *number + ";" + m + "~", keys::Extended(code)});
    }
    for (const FunctionKey& key : kFunctionKeys) {
      const int code = CodeForModifier(modifier, key.shift, key.ctrl, key.alt);
      table.push_back({"[" + std::to_string(key.number) + ";" + m + "~", keys::Extended(code)});
    }
  }
}

// rxvt marks Ctrl with "^" and Shift with "$" in place of "~", sends Ctrl
// with a cursor key as SS3 and a lower-case letter, and numbers Shift-F3 to
// Shift-F10 as the vt220's F13 to F20 (its Shift-F1 and Shift-F2 are F11
// and F12). The linux console sends the same numbers for Shift-F1 to
// Shift-F8; those read as Shift-F3 to Shift-F10 here, which screens treat
// alike since no program binds them.
void AddRxvtForms(std::vector<KeySequence>& table) {
  const std::array<KeySequence, 4> ctrlCursor = {{
      {"Oa", keys::Extended(141)},
      {"Ob", keys::Extended(145)},
      {"Oc", keys::Extended(116)},
      {"Od", keys::Extended(115)},
  }};
  table.insert(table.end(), ctrlCursor.begin(), ctrlCursor.end());
  for (const ModifiedKey& key : ModifiedKeys()) {
    for (const char* number = key.tildes; *number; ++number)
      table.push_back({std::string("[") + *number + "^", keys::Extended(key.ctrl)});
  }
  for (const FunctionKey& key : kFunctionKeys) {
    table.push_back({"[" + std::to_string(key.number) + "^", keys::Extended(key.ctrl)});
    if (key.number >= 23)
      table.push_back({"[" + std::to_string(key.number) + "$", keys::Extended(key.shift)});
  }
  const std::array<int, 8> shiftedNumbers = {25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t index = 0; index < shiftedNumbers.size(); ++index) {
    const int shiftCode = 86 + static_cast<int>(index);  // Shift-F3 ...
    table.push_back({"[" + std::to_string(shiftedNumbers[index]) + "~", keys::Extended(shiftCode)});
  }
}

void AddPlainForms(std::vector<KeySequence>& table) {
  const std::vector<KeySequence> plain = {
      // Cursor keys: ANSI form (normal cursor mode) and SS3 form
      // (application cursor mode).
      {"[A", keys::Up},
      {"OA", keys::Up},
      {"[B", keys::Down},
      {"OB", keys::Down},
      {"[C", keys::Right},
      {"OC", keys::Right},
      {"[D", keys::Left},
      {"OD", keys::Left},

      // Home and End: xterm (both modes), vt220 editing keypad and tmux
      // (1~, 4~), rxvt (7~, 8~).
      {"[H", keys::Home},
      {"OH", keys::Home},
      {"[1~", keys::Home},
      {"[7~", keys::Home},
      {"[F", keys::End},
      {"OF", keys::End},
      {"[4~", keys::End},
      {"[8~", keys::End},

      // The rest of the editing keypad, the same everywhere.
      {"[2~", keys::Ins},
      {"[3~", keys::Del},
      {"[5~", keys::PgUp},
      {"[6~", keys::PgDn},

      // F1-F4: xterm SS3 form and linux console form (the vt220 form is in
      // kFunctionKeys); the linux console's F5 too.
      {"OP", keys::F(1)},
      {"OQ", keys::F(2)},
      {"OR", keys::F(3)},
      {"OS", keys::F(4)},
      {"[[A", keys::F(1)},
      {"[[B", keys::F(2)},
      {"[[C", keys::F(3)},
      {"[[D", keys::F(4)},
      {"[[E", keys::F(5)},
      // F1, F2 and F4 as the progressive keyboard protocol sends them (its
      // F3 is "[13~", since "[R" would read as a cursor position report).
      {"[P", keys::F(1)},
      {"[Q", keys::F(2)},
      {"[S", keys::F(4)},

      // Keypad Enter in application keypad mode.
      {"OM", keys::Enter},
      // Shift-Tab (PC scan code 15).
      {"[Z", keys::Extended(15)},
  };
  table.insert(table.end(), plain.begin(), plain.end());
  for (const FunctionKey& key : kFunctionKeys)
    table.push_back({"[" + std::to_string(key.number) + "~", keys::Extended(key.plain)});
}

const std::vector<KeySequence>& KnownSequences() {
  static const std::vector<KeySequence> table = [] {
    std::vector<KeySequence> all;
    AddPlainForms(all);
    AddModifiedForms(all);
    AddRxvtForms(all);
    return all;
  }();
  return table;
}

// Alt with a printable character: the PC scan code of the key that types
// it, the same with and without Shift (Alt-a and Alt-A are both 30, Alt-1
// and Alt-! both 120). The space bar, which the PC gives as a plain blank,
// is 57, its scan code, so that Alt-Space too is one extended key.
int AltScanCode(char character) {
  static const std::string_view rows[] = {
      "qwertyuiop[]",  // 16 ...
      "asdfghjkl;'`",  // 30 ...
      "\\zxcvbnm,./",  // 43 ...
  };
  static const std::string_view shiftedRows[] = {
      "QWERTYUIOP{}",
      "ASDFGHJKL:\"~",
      "|ZXCVBNM<>?",
  };
  static const int firstCodes[] = {16, 30, 43};
  for (int row = 0; row < 3; ++row) {
    std::size_t at = rows[row].find(character);
    if (at == std::string_view::npos) at = shiftedRows[row].find(character);
    if (at != std::string_view::npos) return firstCodes[row] + static_cast<int>(at);
  }
  // The top row: Alt-1 ... Alt-0 are 120-129, Alt-- 130, Alt-= 131.
  static const std::string_view digits = "1234567890-=";
  static const std::string_view shiftedDigits = "!@#$%^&*()_+";
  std::size_t at = digits.find(character);
  if (at == std::string_view::npos) at = shiftedDigits.find(character);
  if (at != std::string_view::npos) return 120 + static_cast<int>(at);
  if (character == ' ') return 57;
  return 0;
}

}  // namespace

KeyCode KeyForEscapeSequence(std::string_view afterEsc) {
  for (const KeySequence& entry : KnownSequences()) {
    if (entry.afterEsc == afterEsc) return entry.key;
  }
  return KeyCode();
}

KeyCode AltKeyFor(char character) {
  const int code = AltScanCode(character);
  if (code == 0) return KeyCode();
  return keys::Extended(code);
}
