#pragma once
// Running a piece of a test in a child process, for what a test must not do
// to itself: block for ever, be signalled, be killed outright, or run as
// another user. The child runs the body and exits with its result; should
// it not end in time it is killed, and the test learns that it hung.

#include <sys/types.h>

#include <functional>

struct ChildEnd {
  bool ended = false;    // ended by itself (exit or signal) within the time
  int status = -1;       // exit status, when it exited
  int signal = 0;        // the signal that ended it, when one did
  double seconds = 0.0;  // from the signal sent (or the start) to the end
};

// Runs `body` in a child (its return value is the exit status; an escaping
// exception gives 99). When `signalAfterMs` is 0 or more, the child is sent
// `signalNumber` that many milliseconds after it has called
// ReadyForSignal() (or ended, or started another program, or failed to call
// it within ten seconds), so a slow start on a busy machine cannot let the
// signal arrive before the child's handlers are in place; the time is then
// measured from the signal.
// The child is killed when it has not ended `limitMs` after that.
ChildEnd RunInChild(const std::function<int()>& body, int limitMs, int signalAfterMs = -1,
                    int signalNumber = 0);
// Called in a child of RunInChild once it is ready to be signalled; does
// nothing elsewhere.
void ReadyForSignal();

// Starts `body` in a child and returns its pid at once; WaitForChildEnd
// collects it (killing it when it runs longer than `limitMs`).
pid_t StartChild(const std::function<int()>& body);
ChildEnd WaitForChildEnd(pid_t child, int limitMs);
