// The one table of escape sequences the decoder knows, each with the PC key
// it stands for. A key usually has several forms, because terminal families
// disagree and a terminal sends SS3 ("ESC O") forms in application mode.

#include <vector>

#include "platform/key_decoder.h"

namespace {

struct KeySequence {
  std::string_view afterEsc;  // the bytes after the leading Esc
  KeyCode key;
};

const std::vector<KeySequence>& KnownSequences() {
  static const std::vector<KeySequence> table = {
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

      // Ctrl-End: xterm with modifier parameter, vt220-style with modifier,
      // rxvt ("^" marks Ctrl).
      {"[1;5F", keys::CtrlEnd},
      {"[4;5~", keys::CtrlEnd},
      {"[8;5~", keys::CtrlEnd},
      {"[8^", keys::CtrlEnd},
      // Ctrl-Home (PC scan code 119), the same families.
      {"[1;5H", keys::Extended(119)},
      {"[1;5~", keys::Extended(119)},
      {"[7^", keys::Extended(119)},

      // F1-F4: xterm SS3 form, vt220/rxvt/putty form, linux console form.
      {"OP", keys::F(1)},
      {"OQ", keys::F(2)},
      {"OR", keys::F(3)},
      {"OS", keys::F(4)},
      {"[11~", keys::F(1)},
      {"[12~", keys::F(2)},
      {"[13~", keys::F(3)},
      {"[14~", keys::F(4)},
      {"[[A", keys::F(1)},
      {"[[B", keys::F(2)},
      {"[[C", keys::F(3)},
      {"[[D", keys::F(4)},
      {"[[E", keys::F(5)},
      // F5-F10: one form shared by all (the numbers skip 16).
      {"[15~", keys::F(5)},
      {"[17~", keys::F(6)},
      {"[18~", keys::F(7)},
      {"[19~", keys::F(8)},
      {"[20~", keys::F(9)},
      {"[21~", keys::F(10)},

      // Keypad Enter in application keypad mode.
      {"OM", keys::Enter},
      // Shift-Tab (PC scan code 15).
      {"[Z", keys::Extended(15)},
  };
  return table;
}

}  // namespace

KeyCode KeyForEscapeSequence(std::string_view afterEsc) {
  for (const KeySequence& entry : KnownSequences()) {
    if (entry.afterEsc == afterEsc) return entry.key;
  }
  return KeyCode();
}
