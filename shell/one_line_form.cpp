#include "shell/one_line_form.h"

#include "toolkit/cells.h"
#include "toolkit/line_editor.h"

OneLineForm::OneLineForm(const std::string& title, const std::string& hint)
    : window_(kOneLineWindow, ColourAttr(15, 1), 1, 2, 1) {
  WindowTitle(title, 2);
  WindowTitle(hint, 5);
}

std::string OneLineForm::ask(const std::string& prompt, int maxLen, const std::string& defaultAnswer,
                             int upperCase) const {
  return EditField(kOneLineWindow.row(1), kOneLineWindow.column(1), maxLen, 14, 1, prompt, defaultAnswer, 1,
                   upperCase);
}
