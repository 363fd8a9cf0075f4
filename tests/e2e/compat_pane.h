#pragma once
// The older face of the end-to-end driver, kept for the tests that still
// use it: a pane started with an assignment string ("TERM=vt100 LC_ALL=C")
// and a command. New tests use e2e::TmuxSession directly.

#include <sstream>
#include <string>

#include "support/tmux_session.h"

namespace compat {

namespace fs = std::filesystem;

using e2e::HaveTmux;
using Folder = e2e::WorkFolder;

inline std::string Quoted(const std::string& text) { return e2e::ShellQuoted(text); }
inline std::string Program(const std::string& name) { return e2e::BuiltProgram(name).string(); }

// One program in an 80 x 25 pane of a tmux server of its own; when it ends
// the pane shows "EXITED:<status>" and stays open.
class Pane {
 public:
  Pane(const fs::path& folder, const std::string& environment, const std::string& command) {
    e2e::SessionSetup setup;
    setup.folder = folder;
    setup.term.clear();  // tmux's own unless the assignments name one
    std::istringstream assignments(environment);
    for (std::string assignment; assignments >> assignment;) {
      if (assignment.rfind("TERM=", 0) == 0)
        setup.term = assignment.substr(5);
      else if (assignment.rfind("LC_ALL=", 0) == 0)
        setup.locale = assignment.substr(7);
      else
        setup.environment.push_back(assignment);
    }
    session_.start(command, setup);
  }

  std::string screen() const { return session_.screenText(); }
  ::testing::AssertionResult waitFor(const std::string& text) const { return session_.waitForText(text); }
  ::testing::AssertionResult waitUntilGone(const std::string& text) const {
    return session_.waitUntilGone(text);
  }
  void keys(const std::string& names) const { session_.keys(names); }
  void text(const std::string& literal) const { session_.text(literal); }

 private:
  e2e::TmuxSession session_;
};

}  // namespace compat
