#include "shell/error_trap.h"

#include "platform/files/commit_journal.h"
#include "platform/process/failure.h"
#include "platform/process/failure_messages.h"
#include "platform/text/utf8_text.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

constexpr WindowPlace kErrorWindow{10, 20, 7, 40};
// The window's inner width is 38 columns; a blank is kept on either side.
constexpr std::size_t kPlaceWidth = static_cast<std::size_t>(kErrorWindow.width - 4);

// The red window both kinds of trouble are told in: `message` in row 3,
// `place` (what it concerns) in row 4; waits for Esc.
void ShowTroubleWindow(const std::string& message, const std::string& place) {
  const ScopedWindow window(kErrorWindow, ColourAttr(15, 4), 1, 1, 1);
  WindowCentre(1, "ERROR  --  ERROR  --  ERROR");
  WindowCentre(3, message);
  WindowCentre(4, place);
  WindowCentre(5, "Press ESCAPE to recover...");
  WaitForEsc();
}

}  // namespace

std::string ErrorMessage(int number) { return FailureMessage(number); }

void showErrorWindow(const Failure& failure) {
  ShowTroubleWindow(ErrorMessage(failure.number()), FailurePlaceLine(failure, kPlaceWidth));
}

void showErrorWindow(int number) { showErrorWindow(Failure(number)); }

void showRecoveryWindow(const CommitRecovery& recovery) {
  std::string files;
  for (const std::string& file : recovery.files) {
    if (!files.empty()) files += ", ";
    files += TextForCp437Screen(file.substr(file.find_last_of('/') + 1));
  }
  // A long list is cut at the left, as a long path is.
  ShowTroubleWindow(
      recovery.way == CommitWay::Forward ? "INTERRUPTED WRITING FINISHED" : "INTERRUPTED WRITING UNDONE",
      CutAtLeft(files, kPlaceWidth));
}

void errorTrap(const Failure& failure) {
  // The windows of the failed operation have left the stack as the failure
  // unwound them, without their cells being restored: the error window
  // stands over the screen as the failure found it, and the restart redraws
  // the whole screen.
  showErrorWindow(failure);
}

void errorTrap(int number) { errorTrap(Failure(number)); }
