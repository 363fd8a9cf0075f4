#pragma once
// The one-line window several placardo screens share: row 5, column 5,
// 3 x 70, single frame, shadow to the right, exploding. As a form it is
// white on blue with one field on its one row; the banner's refusal and the
// progress of a generation stand in it in white on red, the ANSI path of an
// external style in white on magenta.

#include <string>

#include "toolkit/windows.h"

inline constexpr WindowPlace kOneLineWindow{5, 5, 3, 70};

// The form with `title` on its top border and, unless it is empty, `hint` on
// its bottom border. It stands while its owner lives, so that a settings
// file is written with the form still on the screen.
class OneLineForm {
 public:
  explicit OneLineForm(const std::string& title, const std::string& hint = "");

  // The field on row 6 from column 6 in 14 on 1, the colours put back
  // afterwards (EditField, Esc gives an empty text).
  std::string ask(const std::string& prompt, int maxLen, const std::string& defaultAnswer,
                  int upperCase) const;

 private:
  ScopedWindow window_;
};
