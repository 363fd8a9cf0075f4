#include "styleeditor/save_failure.h"

#include "toolkit/cells.h"
#include "platform/process/failure_messages.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

std::string FailureWords(int number) { return FailureMessage(number); }

namespace {

// Where placardo's error window stands, with its shadow to the left.
constexpr WindowPlace kSaveFailureWindow{10, 20, 7, 40};

}  // namespace

void showSaveFailure(int number) {
  const ScopedWindow window(kSaveFailureWindow, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "STYLE FILE NOT SAVED");
  WindowCentre(3, FailureWords(number));
  WindowCentre(5, "Press Esc to return");
  WaitForEsc();
}
