#include "shell/error_trap.h"

#include "platform/system/failure.h"
#include "toolkit/cells.h"
#include "platform/system/failure_messages.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

constexpr WindowPlace kErrorWindow{10, 20, 7, 40};
// The window's inner width is 38 columns; a blank is kept on either side.
constexpr std::size_t kPlaceWidth = static_cast<std::size_t>(kErrorWindow.width - 4);

}  // namespace

std::string ErrorMessage(int number) { return FailureMessage(number); }

void showErrorWindow(const Failure& failure) {
  const ScopedWindow window(kErrorWindow, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "ERROR  --  ERROR  --  ERROR");
  WindowCentre(3, ErrorMessage(failure.number()));
  WindowCentre(4, FailurePlaceLine(failure, kPlaceWidth));
  WindowCentre(5, "Press ESCAPE to recover...");
  WaitForEsc();
}

void showErrorWindow(int number) { showErrorWindow(Failure(number)); }

void errorTrap(const Failure& failure) {
  // The windows of the failed operation have left the stack as the failure
  // unwound them, without their cells being restored: the error window
  // stands over the screen as the failure found it, and the restart redraws
  // the whole screen.
  showErrorWindow(failure);
}

void errorTrap(int number) { errorTrap(Failure(number)); }
