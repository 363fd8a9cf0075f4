#pragma once
// A key press as a short string: one character for an ordinary key, or
// character 0 followed by the PC scan code for an extended key. Empty means
// no key.

#include <string>

using KeyCode = std::string;

namespace keys {

inline KeyCode Extended(int scanCode) { return KeyCode{'\0', static_cast<char>(scanCode)}; }

inline const KeyCode Enter = "\r";
inline const KeyCode Esc = "\x1b";
inline const KeyCode Backspace = "\b";
inline const KeyCode Tab = "\t";
inline const KeyCode Up = Extended(72);
inline const KeyCode Down = Extended(80);
inline const KeyCode Left = Extended(75);
inline const KeyCode Right = Extended(77);
inline const KeyCode Home = Extended(71);
inline const KeyCode End = Extended(79);
inline const KeyCode PgUp = Extended(73);
inline const KeyCode PgDn = Extended(81);
inline const KeyCode Ins = Extended(82);
inline const KeyCode Del = Extended(83);
inline const KeyCode CtrlEnd = Extended(117);
// F1 to F10 are scan codes 59 to 68.
inline KeyCode F(int number) { return Extended(58 + number); }
inline const KeyCode F1 = Extended(59);
inline const KeyCode F2 = Extended(60);

}  // namespace keys
