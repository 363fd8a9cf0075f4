#include "platform/terminal/terminal_input_wait.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalInputWait::TerminalInputWait(int inputFd, InputEncoding encoding)
    : fd_(inputFd), encoding_(encoding), decoder_(encoding) {}

void TerminalInputWait::reset() {
  protocolAnswered_ = keyboardProtocolAnswered();
  decoder_ = KeyDecoder(encoding_);
}

void TerminalInputWait::readOnce() {
  char buffer[4096];
  ssize_t count = read(fd_, buffer, sizeof buffer);
  if (count > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)), NowMs());
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of file, or EIO once the terminal has hung up.
    ended_ = true;
  }
}

void TerminalInputWait::readAvailable() {
  for (int reads = 0; reads < 64 && !ended_; ++reads) {
    pollfd input{fd_, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || input.revents == 0) return;
    readOnce();
  }
}

TerminalInputWait::Result TerminalInputWait::wait(int timeoutMs, int wakeFd) {
  const std::int64_t deadline = timeoutMs >= 0 ? NowMs() + timeoutMs : -1;
  readAvailable();
  for (;;) {
    std::int64_t now = NowMs();
    KeyCode key = decoder_.next(now);
    if (!key.empty()) return Result{Outcome::Key, key};
    if (ended_) {
      // Whatever was still undecided counts now; after that, nothing comes.
      key = decoder_.next(now + KeyDecoder::kEscapeWaitMs);
      if (!key.empty()) return Result{Outcome::Key, key};
      return Result{Outcome::InputEnded, KeyCode()};
    }
    int sleepMs = decoder_.millisecondsUntilDecision(now);
    if (deadline >= 0) {
      std::int64_t left = deadline - now;
      if (left <= 0) return Result{Outcome::TimedOut, KeyCode()};
      int leftMs = static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
      sleepMs = sleepMs < 0 ? leftMs : std::min(sleepMs, leftMs);
    }
    pollfd watched[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int ready = poll(watched, wakeFd >= 0 ? 2 : 1, sleepMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      continue;
    }
    if (wakeFd >= 0 && watched[1].revents != 0) return Result{Outcome::Woken, KeyCode()};
    const short events = watched[0].revents;
    if ((events & POLLNVAL) || ((events & (POLLHUP | POLLERR)) && !(events & POLLIN))) {
      // Closed, or hung up with nothing left to read: no read is needed to
      // know that no more keys will come.
      ended_ = true;
    } else if (events != 0) {
      readOnce();
    }
  }
}
