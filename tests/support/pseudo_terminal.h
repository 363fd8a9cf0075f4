#pragma once
// A pseudo-terminal for tests and benchmarks: the terminal side is handed to
// a TerminalBackend as its input and output, the keyboard side types bytes
// and collects everything written to the terminal. A reader thread drains
// the output as it comes, so a large repaint never blocks the writer.

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/process/unique_fd.h"

class PseudoTerminal {
 public:
  // Throws std::runtime_error when no pseudo-terminal can be opened.
  explicit PseudoTerminal(int rows = 25, int columns = 80);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The descriptor a program uses as its terminal.
  int terminalFd() const { return terminal_.get(); }
  void setSize(int rows, int columns);
  // Bytes as if typed on the keyboard.
  void type(std::string_view bytes);
  // Everything written to the terminal since the last take. A marker is
  // written on the terminal side after the program's output and the take
  // waits until it comes through: the terminal keeps the order of what is
  // written to it, so all output before the marker has arrived by then, however
  // slowly the machine runs. Gives up after maxWaitMs (returning what came)
  // and, once the terminal has hung up, returns what is there at once.
  std::string takeOutput(int maxWaitMs = 10000);
  // Total bytes written to the terminal so far.
  std::size_t bytesWritten();
  // Closes the keyboard side: the terminal hangs up.
  void hangUp();

  // The path of the program's side, for a test that needs a terminal
  // device by name.
  std::string terminalPath() const;
  // Starts a program on this terminal, as a login shell's job would run:
  // in a session of its own with the terminal as its controlling terminal
  // and its standard input, output and error, in `folder`, with
  // `environment` ("NAME=value") put over this process's. `command` is the
  // program's path and its arguments. Returns its pid (collect it with
  // WaitForChildEnd), or -1 when it cannot be started.
  pid_t startProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                     const std::string& folder);

 private:
  void drain();

  UniqueFd keyboard_;  // the controlling (master) side
  UniqueFd terminal_;  // the program's (slave) side
  UniqueFd stopRead_;
  UniqueFd stopWrite_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  std::size_t total_ = 0;
  int marks_ = 0;  // markers written so far; each one is unique
};

// While it lives, a terminal is this process's standard input, and so one of
// its own terminals (platform/process/own_terminal.h), as the full-screen
// program's screen is; standard input comes back afterwards.
class StandardInputOn {
 public:
  explicit StandardInputOn(int terminalFd);
  ~StandardInputOn();
  StandardInputOn(const StandardInputOn&) = delete;
  StandardInputOn& operator=(const StandardInputOn&) = delete;

 private:
  UniqueFd saved_;
};
