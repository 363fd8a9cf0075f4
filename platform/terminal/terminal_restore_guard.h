#pragma once
// Undo steps registered while a terminal session sets itself up (terminal
// modes, signal handlers, curses, the installed backend), run newest first
// on every way out of the session.

#include <functional>
#include <vector>

class TerminalRestoreGuard {
 public:
  TerminalRestoreGuard() = default;
  ~TerminalRestoreGuard() { restore(); }
  TerminalRestoreGuard(const TerminalRestoreGuard&) = delete;
  TerminalRestoreGuard& operator=(const TerminalRestoreGuard&) = delete;

  void add(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
  // Runs every registered step once, newest first. A step that throws does
  // not keep the older ones from running.
  void restore() noexcept;
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<std::function<void()>> steps_;
};
