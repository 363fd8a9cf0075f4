#include "toolkit/failure_messages.h"

#include <map>

std::string FailureMessage(int number) {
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
  return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

std::string FailureLine(const std::string& program, const std::string& what, int number) {
  std::string words = FailureMessage(number);
  // The window shows unnamed numbers as " 62"; a line has no column to keep.
  if (!words.empty() && words.front() == ' ') words.erase(0, 1);
  return program + ": " + what + ": " + words;
}
