#pragma once
// Running a piece of a test in a child process, for what a test must not do
// to itself: block for ever, be signalled, be killed outright, or run as
// another user. The child runs the body and exits with its result; should
// it not end in time it is killed, and the test learns that it hung.
//
// Nothing here waits for a guessed time: a child is signalled at a moment
// the test can see (it said it is ready, it is asleep in a wait, a pipe it
// fills is full), and children that must take turns say so through a
// ChildEvent.

#include <sys/types.h>

#include <functional>

#include "platform/process/unique_fd.h"

struct ChildEnd {
  bool ended = false;    // ended by itself (exit or signal) within the time
  int status = -1;       // exit status, when it exited
  int signal = 0;        // the signal that ended it, when one did
  double seconds = 0.0;  // from the signal sent (or the start) to the end
};

// Runs `body` in a child (its return value is the exit status; an escaping
// exception gives 99) and kills it when it has not ended `limitMs` after
// the start.
ChildEnd RunInChild(const std::function<int()>& body, int limitMs);

// Whether process `pid` is asleep in a wait (poll, a timed sleep, a wait for
// a child): a child that has said it is ready and is then seen asleep is
// blocked in the step it was given.
bool AsleepInAWait(pid_t pid);

// As RunInChild, and sends the child `signalNumber` once it has called
// ReadyForSignal() (or started another program, or ended) and `due` holds
// for it, so that the signal arrives neither before the child's handlers are
// in place nor before it is where the test wants it. `due` is looked at
// every 50 ms for ten seconds at most; should the child not be ready or
// `due` never hold, the test fails and the signal goes anyway. Then the time is measured from the
// signal and the child is killed `limitMs` after it.
ChildEnd RunInChildAndSignal(const std::function<int()>& body, int limitMs, int signalNumber,
                             const std::function<bool(pid_t)>& due = AsleepInAWait);
// Called in a child of RunInChildAndSignal once it is ready to be signalled;
// does nothing elsewhere.
void ReadyForSignal();

// Starts `body` in a child and returns its pid at once; WaitForChildEnd
// collects it (killing it when it runs longer than `limitMs`).
pid_t StartChild(const std::function<int()>& body);
ChildEnd WaitForChildEnd(pid_t child, int limitMs);

// Something that happens once, told across a fork: made before the children
// are started, one process says it has happened and another waits for it.
class ChildEvent {
 public:
  ChildEvent();  // throws std::runtime_error when no pipe can be made
  // Says that it has happened.
  void happened();
  // Waits until it has happened, `limitMs` at most; false when it did not.
  bool awaited(int limitMs);

 private:
  UniqueFd read_;
  UniqueFd write_;
};
