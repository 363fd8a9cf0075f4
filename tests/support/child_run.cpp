#include "support/child_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

pid_t StartChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    int status = 99;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  return child;
}

ChildEnd WaitForChildEnd(pid_t child, int limitMs) {
  const auto start = std::chrono::steady_clock::now();
  ChildEnd end;
  for (;;) {
    int waitStatus = 0;
    if (::waitpid(child, &waitStatus, WNOHANG) == child) {
      end.ended = true;
      if (WIFEXITED(waitStatus)) end.status = WEXITSTATUS(waitStatus);
      if (WIFSIGNALED(waitStatus)) end.signal = WTERMSIG(waitStatus);
      break;
    }
    if (SecondsSince(start) * 1000 > limitMs) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &waitStatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  end.seconds = SecondsSince(start);
  return end;
}

ChildEnd RunInChild(const std::function<int()>& body, int limitMs, int signalAfterMs, int signalNumber) {
  const pid_t child = StartChild(body);
  if (child < 0) return ChildEnd{};
  if (signalAfterMs >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(signalAfterMs));
    ::kill(child, signalNumber);
  }
  return WaitForChildEnd(child, limitMs);
}
