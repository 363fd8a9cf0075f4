#include "platform/terminal/terminal_restore_guard.h"

void TerminalRestoreGuard::restore() noexcept {
  while (!steps_.empty()) {
    std::function<void()> step = std::move(steps_.back());
    steps_.pop_back();
    try {
      step();
    } catch (...) {
      // Giving the terminal back matters more than reporting a failed step.
    }
  }
}
