#pragma once
// A piece of a test run in a child that this process traces with ptrace,
// so that the test can stop it before any one of its system calls: killed
// there (kill -9 at every step of a commit, one step after the other), or
// sent a signal at the very call that copies a file's bytes. Nothing here
// waits for a guessed time: each stop is the child's own next system call.
//
// Only the child's main thread is traced; threads it starts run freely
// (and die with it).

#include <sys/types.h>

#include <functional>
#include <string>

#include "support/child_run.h"

// Whether this process may trace its children (a container may forbid
// ptrace); a test skips with the reason when not.
bool TracingAllowed(std::string& reason);

class TracedChild {
 public:
  // Starts `body` in a child, stopped at its start; the system calls it
  // makes before `body` is called are not counted.
  explicit TracedChild(const std::function<int()>& body);
  // Kills the child if it still runs.
  ~TracedChild();
  TracedChild(const TracedChild&) = delete;
  TracedChild& operator=(const TracedChild&) = delete;

  pid_t pid() const { return pid_; }
  // A system call the child is stopped at: its number and arguments.
  struct Call {
    long number = -1;
    long arguments[6] = {};
  };
  // Lets the child run to the entry of its next system call. False when it
  // ended instead.
  bool toNextCall(Call& call);
  // Lets it run to the entry of the first call for which `stop` holds;
  // false when it ended first.
  bool toCall(const std::function<bool(const Call&)>& stop);
  // Counts the calls until the child ends.
  long callsToEnd();
  // Kills it where it stands (kill -9 before the call it is stopped at).
  void kill();
  // Stops tracing and lets it run on; `signalNumber` (when not 0) is sent
  // to it first, so that it arrives while the stopped call runs.
  void release(int signalNumber = 0);
  // Waits for its end (after release(), or after kill()).
  ChildEnd end(int limitMs);

  // The path a descriptor of the child names (/proc/PID/fd/N).
  std::string pathOf(long fd) const;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  bool inCall_ = false;  // stopped at the exit of a call, not its entry
  int status_ = 0;
};
