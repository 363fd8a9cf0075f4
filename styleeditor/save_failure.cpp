#include "styleeditor/save_failure.h"

#include "toolkit/cells.h"
#include "platform/system/failure_messages.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

std::string FailureWords(int number) { return FailureMessage(number); }

void showSaveFailure(int number) {
  // Rows 10-16, columns 20-59, with its shadow to the left.
  const ScopedWindow window(WindowPlace{10, 20, 7, 40}, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "STYLE FILE NOT SAVED");
  WindowCentre(3, FailureWords(number));
  WindowCentre(5, "Press Esc to return");
  WaitForEsc();
}
