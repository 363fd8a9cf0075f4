#include "support/child_run.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/tmux_session.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How long a child may take to become ready or due.
constexpr int kMostWaitMs = 10000;

// The write end of the pipe on which a child of RunInChildAndSignal says it
// is ready.
UniqueFd readyWriteEnd;

// Waits until something is written to `fd`, or its writers are gone, for
// `limitMs` at most; false when the time ran out.
bool AwaitReadable(int fd, int limitMs) {
  pollfd ready{fd, POLLIN, 0};
  int answer = 0;
  while ((answer = ::poll(&ready, 1, limitMs)) < 0 && errno == EINTR) {
  }
  return answer > 0;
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

ChildEnd RunInChild(const std::function<int()>& body, int limitMs) {
  const pid_t child = StartChild(body);
  if (child < 0) return ChildEnd{};
  return WaitForChildEnd(child, limitMs);
}

bool AsleepInAWait(pid_t pid) {
  // The state follows the command name in parentheses, which may itself
  // hold blanks and parentheses: it is read after the last ")".
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

void ReadyForSignal() {
  if (!readyWriteEnd) return;
  const char ready = 'r';
  (void)!::write(readyWriteEnd.get(), &ready, 1);
  readyWriteEnd.reset();
}

ChildEnd RunInChildAndSignal(const std::function<int()>& body, int limitMs, int signalNumber,
                             const std::function<bool(pid_t)>& due) {
  std::optional<PipeEnds> ready = OpenPipe();
  if (!ready) {
    ADD_FAILURE() << "no pipe for the child to say it is ready";
    return ChildEnd{};
  }
  readyWriteEnd = std::move(ready->write);
  const pid_t child = StartChild(body);
  // Only the child writes: once it has, or its copy is gone (it started
  // another program or ended), the pipe reads.
  readyWriteEnd.reset();
  if (child < 0) return ChildEnd{};
  auto endedOrDue = [&] {
    // Only looked at: collecting the child here would lose its status.
    siginfo_t info{};
    const bool ended = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                       info.si_pid == child;
    return ended || due(child);
  };
  if (!AwaitReadable(ready->read.get(), kMostWaitMs)) {
    ADD_FAILURE() << "the child did not say it was ready within ten seconds";
  } else if (!e2e::Eventually(endedOrDue, std::chrono::milliseconds(kMostWaitMs))) {
    ADD_FAILURE() << "the moment to signal the child did not come within ten seconds";
  }
  ::kill(child, signalNumber);
  return WaitForChildEnd(child, limitMs);
}

ChildEvent::ChildEvent() {
  std::optional<PipeEnds> ends = OpenPipe();
  if (!ends) throw std::runtime_error("no pipe for an event between processes");
  read_ = std::move(ends->read);
  write_ = std::move(ends->write);
}

void ChildEvent::happened() {
  const char byte = 'e';
  (void)!::write(write_.get(), &byte, 1);
}

bool ChildEvent::awaited(int limitMs) { return AwaitReadable(read_.get(), limitMs); }
