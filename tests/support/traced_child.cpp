#include "support/traced_child.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// A stop at a system call, as PTRACE_O_TRACESYSGOOD marks it.
constexpr int kCallStop = SIGTRAP | 0x80;

}  // namespace

bool TracingAllowed(std::string& reason) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(1);
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    reason = "ptrace is not allowed here";
    return false;
  }
  ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TracedChild::TracedChild(const std::function<int()>& body) {
  pid_ = ::fork();
  if (pid_ == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    int status = 99;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  ::waitpid(pid_, &status_, 0);
  // The child dies with this process, and its call stops are marked.
  ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr,
           reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
}

TracedChild::~TracedChild() {
  if (ended_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status_, 0);
}

bool TracedChild::toNextCall(Call& call) {
  int passOn = 0;  // a signal the child got, handed on to it
  for (;;) {
    if (ended_) return false;
    ::ptrace(PTRACE_SYSCALL, pid_, nullptr, reinterpret_cast<void*>(static_cast<long>(passOn)));
    passOn = 0;
    if (::waitpid(pid_, &status_, 0) != pid_ || WIFEXITED(status_) || WIFSIGNALED(status_)) {
      ended_ = true;
      return false;
    }
    if (!WIFSTOPPED(status_)) continue;
    if (WSTOPSIG(status_) != kCallStop) {
      passOn = WSTOPSIG(status_);
      continue;
    }
    inCall_ = !inCall_;
    if (!inCall_) continue;  // the exit of a call: on to the next entry
    user_regs_struct registers {};
    ::ptrace(PTRACE_GETREGS, pid_, nullptr, &registers);
    call.number = static_cast<long>(registers.orig_rax);
    const unsigned long long arguments[6] = {registers.rdi, registers.rsi, registers.rdx,
                                             registers.r10, registers.r8,  registers.r9};
    for (int i = 0; i < 6; ++i) call.arguments[i] = static_cast<long>(arguments[i]);
    return true;
  }
}

bool TracedChild::toCall(const std::function<bool(const Call&)>& stop) {
  Call call;
  while (toNextCall(call)) {
    if (stop(call)) return true;
  }
  return false;
}

long TracedChild::callsToEnd() {
  long calls = 0;
  Call call;
  while (toNextCall(call)) ++calls;
  return calls;
}

void TracedChild::kill() {
  if (ended_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status_, 0);
  ended_ = true;
}

void TracedChild::release(int signalNumber) {
  if (ended_) return;
  if (signalNumber != 0) ::kill(pid_, signalNumber);
  ::ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
}

ChildEnd TracedChild::end(int limitMs) {
  if (ended_) {
    ChildEnd end;
    end.ended = true;
    if (WIFEXITED(status_)) end.status = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) end.signal = WTERMSIG(status_);
    return end;
  }
  ended_ = true;
  return WaitForChildEnd(pid_, limitMs);
}

std::string TracedChild::pathOf(long fd) const {
  std::vector<char> target(4096);
  const std::string link = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
  return length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : std::string();
}
