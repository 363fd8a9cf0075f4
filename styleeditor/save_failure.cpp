#include "styleeditor/save_failure.h"

#include <map>

#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

std::string FailureWords(int number) {
  static const std::map<int, std::string> kWords = {
      {7, "OUT OF MEMORY!!!"},       {24, "DEVICE TIME OUT"},
      {25, "DEVICE FAULT!"},         {27, "OUT OF PAPER!"},
      {53, "FILE NOT FOUND!"},       {57, "DEVICE I/O ERROR!"},
      {58, "FILE EXISTS!"},          {61, "DISK FULL!"},
      {67, "TOO MANY FILES!"},       {68, "DEVICE NOT AVAILABLE!"},
      {70, "DISK WRITE PROTECTED!"}, {71, "DISK NOT READY!"},
      {72, "MEDIA ERROR!"},          {75, "PATH / FILE ACCESS ERROR!"},
      {76, "PATH NOT FOUND!"},
  };
  auto found = kWords.find(number);
  return found != kWords.end() ? found->second : " " + std::to_string(number);
}

void showSaveFailure(int number) {
  MakeWindow(10, 20, 7, 40, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "STYLE FILE NOT SAVED");
  WindowCentre(3, FailureWords(number));
  WindowCentre(5, "Press Esc to return");
  WaitForEsc();
  RemoveWindow();
}
