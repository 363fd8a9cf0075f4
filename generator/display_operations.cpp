#include "generator/display_operations.h"

#include <memory>

#include "platform/failure.h"

namespace {

std::unique_ptr<DisplayFiles>& OpenDisplay() {
  static std::unique_ptr<DisplayFiles> display;
  return display;
}

}  // namespace

void OpenNewDisplay() {
  AbandonDisplay();
  OpenDisplay() = std::make_unique<DisplayFiles>(WriteMode::New);
}

void OpenAddedDisplay() {
  AbandonDisplay();
  OpenDisplay() = std::make_unique<DisplayFiles>(WriteMode::Added);
}

DisplayFiles& CurrentDisplay() {
  if (!OpenDisplay()) throw Failure(57, "no display file is open");
  return *OpenDisplay();
}

std::optional<std::string> ReadTextLine() { return CurrentDisplay().ReadTextLine(); }

void WriteFooterRows() { CurrentDisplay().WriteFooterRows(); }

void CloseDisplay() {
  CurrentDisplay().Close();
  OpenDisplay().reset();
}

void AbandonDisplay() { OpenDisplay().reset(); }
