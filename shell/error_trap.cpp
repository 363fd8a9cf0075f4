#include "shell/error_trap.h"

#include <map>

#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

std::string ErrorMessage(int number) {
  static const std::map<int, std::string> messages = {
      {7, "OUT OF MEMORY!!!"},       {24, "DEVICE TIME OUT"},
      {25, "DEVICE FAULT!"},         {27, "OUT OF PAPER!"},
      {53, "FILE NOT FOUND!"},       {57, "DEVICE I/O ERROR!"},
      {58, "FILE EXISTS!"},          {61, "DISK FULL!"},
      {67, "TOO MANY FILES!"},       {68, "DEVICE NOT AVAILABLE!"},
      {70, "DISK WRITE PROTECTED!"}, {71, "DISK NOT READY!"},
      {72, "MEDIA ERROR!"},          {75, "PATH / FILE ACCESS ERROR!"},
      {76, "PATH NOT FOUND!"},
  };
  const auto found = messages.find(number);
  if (found != messages.end()) return found->second;
  // A non-negative number prints with a leading blank, a negative one with
  // its minus sign in that place.
  return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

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
