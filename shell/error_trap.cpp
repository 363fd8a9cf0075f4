#include "shell/error_trap.h"

#include "platform/system/failure.h"
#include "toolkit/cells.h"
#include "platform/system/failure_messages.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

// The window's inner width is 38 columns; a blank is kept on either side.
constexpr std::size_t kPlaceWidth = 36;

}  // namespace

std::string ErrorMessage(int number) { return FailureMessage(number); }

void showErrorWindow(const Failure& failure) {
  MakeWindow(10, 20, 7, 40, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "ERROR  --  ERROR  --  ERROR");
  WindowCentre(3, ErrorMessage(failure.number()));
  WindowCentre(4, FailurePlaceLine(failure, kPlaceWidth));
  WindowCentre(5, "Press ESCAPE to recover...");
  WaitForEsc();
  RemoveWindow();
}

void showErrorWindow(int number) { showErrorWindow(Failure(number)); }

void errorTrap(const Failure& failure) {
  // The windows of the failed operation are dropped first: the restart
  // redraws the whole screen, and a full stack could not take the error
  // window itself. What they covered stays visible under the message.
  EmptyWindowStack();
  showErrorWindow(failure);
  EmptyWindowStack();
}

void errorTrap(int number) { errorTrap(Failure(number)); }
