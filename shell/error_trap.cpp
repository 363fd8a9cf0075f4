#include "shell/error_trap.h"

#include "toolkit/cells.h"
#include "toolkit/failure_messages.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

std::string ErrorMessage(int number) { return FailureMessage(number); }

void showErrorWindow(int number) {
  MakeWindow(10, 20, 7, 40, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "ERROR  --  ERROR  --  ERROR");
  WindowCentre(3, ErrorMessage(number));
  WindowCentre(5, "Press ESCAPE to recover...");
  WaitForEsc();
  RemoveWindow();
}

void errorTrap(int number) {
  // The windows of the failed operation are dropped first: the restart
  // redraws the whole screen, and a full stack could not take the error
  // window itself. What they covered stays visible under the message.
  EmptyWindowStack();
  showErrorWindow(number);
  EmptyWindowStack();
}
