/*
 * Turns a Failure into text for two places: a line of limited width for the error window and an
 * uncut one for standard error. Both start from FailurePlainWords, where what was found outranks
 * words picked by number. The window's line then shortens the path to fit, while the command
 * line's goes on through StatementWords to the table message with its cause, and at last to the
 * bare number.
 */
#include "platform/process/failure_messages.h"

#include <cerrno>
#include <map>

#include "platform/process/failure.h"
#include "platform/text/printable_name.h"
#include "platform/text/utf8_text.h"

namespace {

const std::map<int, std::string>& Messages() {
  static const std::map<int, std::string> messages = {
      {kOutOfMemory, "OUT OF MEMORY!!!"},
      {kDeviceTimeout, "DEVICE TIME OUT"},
      {kDeviceFault, "DEVICE FAULT!"},
      {kOutOfPaper, "OUT OF PAPER!"},
      {kFileNotFound, "FILE NOT FOUND!"},
      {kDeviceIoError, "DEVICE I/O ERROR!"},
      {kFileExists, "FILE EXISTS!"},
      {kDiskFull, "DISK FULL!"},
      {kTooManyFiles, "TOO MANY FILES!"},
      {kDeviceNotAvailable, "DEVICE NOT AVAILABLE!"},
      {kWriteProtected, "DISK WRITE PROTECTED!"},
      {kDiskNotReady, "DISK NOT READY!"},
      {kMediaError, "MEDIA ERROR!"},
      {kPathFileAccessError, "PATH / FILE ACCESS ERROR!"},
      {kPathNotFound, "PATH NOT FOUND!"},
  };
  return messages;
}

// Code page 437 has no ellipsis character; three full stops read the same.
const std::string kCutMark = "...";

}  // namespace

std::string FailureMessage(int number) {
  const auto found = Messages().find(number);
  if (found != Messages().end()) return found->second;
  return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

std::string FailurePlainWords(const Failure& failure) {
  if (!failure.found().empty()) return failure.found();
  switch (failure.number()) {
    case kIllegalFunctionCall:
      return "banner longer than 74 characters";
    case kReadPastEnd:
      return "ends too early";
    default:
      // Decided by the system error whatever other number the failure carries, so in
      // StatementWords a link loop comes ahead of that number's table message.
      return failure.error() == ELOOP ? "symbolic link loop" : std::string();
  }
}

std::string CutAtLeft(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  // The subtraction is unsigned, so a width below 3 would wrap round. At width 10, a path of 14
  // characters keeps its last 7 after the dots.
  return kCutMark + text.substr(text.size() - (width - kCutMark.size()));
}

std::string FailurePlaceLine(const Failure& failure, std::size_t width) {
  std::string words = FailurePlainWords(failure);
  std::string path = TextForCp437Screen(failure.path());
  if (path.empty()) return words.substr(0, width);
  const std::string tail = words.empty() ? std::string() : " " + words;
  if (path.size() + tail.size() <= width) return path + tail;
  // The words always fit a window that can show a path at all; the path
  // gives way, from its left end.
  if (tail.size() + kCutMark.size() >= width) {
    // Words that what was found needs in full, or nearly: the file's own
    // name before them says the most.
    if (!failure.found().empty()) path = path.substr(path.find_last_of('/') + 1);
    // This cut falls on the right end, so the path or name in front survives and the words lose
    // their end first.
    return (path + tail).substr(0, width);
  }
  // The test above leaves the path more than three characters, as CutAtLeft needs. At width 20,
  // "ends too early" and its blank take 15, so a long path gets 5: the dots and its last two
  // characters.
  return CutAtLeft(path, width - tail.size()) + tail;
}

std::string FailureCause(const Failure& failure) {
  if (!failure.cause().empty() || failure.number() != kPathFileAccessError) return failure.cause();
  switch (failure.error()) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case EISDIR:
      return "is a folder";
    case ENAMETOOLONG:
      return "name too long";
    case EEXIST:
      return "exists already";
    default:
      return {};
  }
}

namespace {

std::string StatementWords(const Failure& failure) {
  std::string words = FailurePlainWords(failure);
  // Without the membership test an unknown number would come back from FailureMessage as bare
  // digits and never reach the "failure N" wording below.
  if (words.empty() && Messages().count(failure.number()) != 0) {
    words = FailureMessage(failure.number());
    if (const std::string cause = FailureCause(failure); !cause.empty()) words += " (" + cause + ")";
  }
  if (words.empty()) words = "failure " + std::to_string(failure.number());
  return words;
}

// What was found reads on from the name as a sentence; a message after a
// colon.
std::string AfterPath(const Failure& failure) { return failure.found().empty() ? ": " : " "; }

}  // namespace

std::string FailureStatement(const Failure& failure) {
  const std::string words = StatementWords(failure);
  return failure.path().empty() ? words : failure.path() + AfterPath(failure) + words;
}

std::string FailureLine(const std::string& program, const Failure& failure, const std::string& named) {
  const std::string& path = named.empty() ? failure.path() : named;
  // Path and words are made printable separately, and the separator is put between them
  // afterwards.
  const std::string words = PrintableName(StatementWords(failure));
  return program + ": " + (path.empty() ? std::string() : PrintableName(path) + AfterPath(failure)) + words;
}
