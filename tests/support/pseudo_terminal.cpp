#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

PseudoTerminal::PseudoTerminal(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&keyboard_, &terminal_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  fcntl(keyboard_, F_SETFD, FD_CLOEXEC);
  fcntl(terminal_, F_SETFD, FD_CLOEXEC);
  int stop[2];
  if (pipe(stop) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  stopRead_ = stop[0];
  stopWrite_ = stop[1];
  reader_ = std::thread([this] { drain(); });
}

PseudoTerminal::~PseudoTerminal() {
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(stopWrite_, &byte, 1);
  reader_.join();
  close(stopRead_);
  close(stopWrite_);
  if (keyboard_ >= 0) close(keyboard_);
  close(terminal_);
}

void PseudoTerminal::drain() {
  char buffer[8192];
  for (;;) {
    pollfd watched[2] = {{stopRead_, POLLIN, 0}, {keyboard_, POLLIN, 0}};
    const nfds_t count = keyboard_ >= 0 ? 2 : 1;
    int ready = poll(watched, count, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || watched[0].revents != 0) return;
    if (count < 2 || watched[1].revents == 0) continue;
    ssize_t bytes = read(keyboard_, buffer, sizeof buffer);
    if (bytes <= 0) {
      // EIO while no program holds the terminal side open: wait for the stop.
      poll(watched, 1, -1);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(bytes));
    total_ += static_cast<std::size_t>(bytes);
    arrived_.notify_all();
  }
}

void PseudoTerminal::setSize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(keyboard_, TIOCSWINSZ, &size);
}

void PseudoTerminal::type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(keyboard_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("typing on the pseudo-terminal: ") + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string PseudoTerminal::takeOutput(int maxWaitMs) {
  using namespace std::chrono;
  const auto giveUp = steady_clock::now() + milliseconds(maxWaitMs);
  std::string marker;
  if (keyboard_ >= 0) {
    // An operating system command string (OSC) that no program here sends;
    // it is only ever read back by this side, never shown.
    marker = "\x1b]bbs-mark-" + std::to_string(++marks_) + "\x07";
    const char* data = marker.data();
    std::size_t left = marker.size();
    while (left > 0) {
      ssize_t written = write(terminal_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        marker.clear();
        break;
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t at = std::string::npos;
  if (!marker.empty()) {
    arrived_.wait_until(lock, giveUp, [&] { return (at = output_.find(marker)) != std::string::npos; });
  }
  std::string taken;
  if (at != std::string::npos) {
    taken = output_.substr(0, at);
    output_.erase(0, at + marker.size());
    total_ -= marker.size();
  } else {
    taken.swap(output_);
  }
  return taken;
}

std::size_t PseudoTerminal::bytesWritten() {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

void PseudoTerminal::hangUp() {
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(stopWrite_, &byte, 1);
  reader_.join();
  close(keyboard_);
  keyboard_ = -1;
  // Restart a reader that only waits for the destructor's stop byte.
  char drained;
  while (read(stopRead_, &drained, 1) < 0 && errno == EINTR) {
  }
  reader_ = std::thread([this] { drain(); });
}
