#include "support/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The write end of the pipe on which a child of RunInChild says it is ready.
int readyWriteEnd = -1;

// Waits until the child has written its ready byte or closed the pipe (by
// ending), ten seconds at the most.
void AwaitReady(int readEnd) {
  pollfd ready{readEnd, POLLIN, 0};
  while (::poll(&ready, 1, 10000) < 0 && errno == EINTR) {
  }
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

void ReadyForSignal() {
  if (readyWriteEnd < 0) return;
  const char ready = 'r';
  (void)!::write(readyWriteEnd, &ready, 1);
  ::close(readyWriteEnd);
  readyWriteEnd = -1;
}

ChildEnd RunInChild(const std::function<int()>& body, int limitMs, int signalAfterMs, int signalNumber) {
  int readyPipe[2] = {-1, -1};
  if (signalAfterMs >= 0 && ::pipe2(readyPipe, O_CLOEXEC) == 0) readyWriteEnd = readyPipe[1];
  const pid_t child = StartChild(body);
  if (readyWriteEnd >= 0) {
    ::close(readyWriteEnd);
    readyWriteEnd = -1;
  }
  if (child < 0) {
    if (readyPipe[0] >= 0) ::close(readyPipe[0]);
    return ChildEnd{};
  }
  if (signalAfterMs >= 0) {
    if (readyPipe[0] >= 0) {
      AwaitReady(readyPipe[0]);
      ::close(readyPipe[0]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(signalAfterMs));
    ::kill(child, signalNumber);
  }
  return WaitForChildEnd(child, limitMs);
}
