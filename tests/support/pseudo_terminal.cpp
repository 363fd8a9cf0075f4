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
#include <optional>
#include <stdexcept>
#include <utility>

PseudoTerminal::PseudoTerminal(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  int keyboard = -1;
  int terminal = -1;
  if (openpty(&keyboard, &terminal, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  keyboard_.reset(keyboard);
  terminal_.reset(terminal);
  fcntl(keyboard_.get(), F_SETFD, FD_CLOEXEC);
  fcntl(terminal_.get(), F_SETFD, FD_CLOEXEC);
  std::optional<PipeEnds> stop = OpenPipe();
  if (!stop) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  stopRead_ = std::move(stop->read);
  stopWrite_ = std::move(stop->write);
  reader_ = std::thread([this] { drain(); });
}

PseudoTerminal::~PseudoTerminal() {
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(stopWrite_.get(), &byte, 1);
  reader_.join();
}

void PseudoTerminal::drain() {
  char buffer[8192];
  for (;;) {
    pollfd watched[2] = {{stopRead_.get(), POLLIN, 0}, {keyboard_.get(), POLLIN, 0}};
    const nfds_t count = keyboard_ ? 2 : 1;
    int ready = poll(watched, count, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || watched[0].revents != 0) return;
    if (count < 2 || watched[1].revents == 0) continue;
    ssize_t bytes = read(keyboard_.get(), buffer, sizeof buffer);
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
  ioctl(keyboard_.get(), TIOCSWINSZ, &size);
}

void PseudoTerminal::type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(keyboard_.get(), bytes.data(), bytes.size());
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
  if (keyboard_) {
    // An operating system command string (OSC) that no program here sends;
    // it is only ever read back by this side, never shown.
    marker = "\x1b]bbs-mark-" + std::to_string(++marks_) + "\x07";
    const char* data = marker.data();
    std::size_t left = marker.size();
    while (left > 0) {
      ssize_t written = write(terminal_.get(), data, left);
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
  [[maybe_unused]] ssize_t written = write(stopWrite_.get(), &byte, 1);
  reader_.join();
  keyboard_.reset();
  // Restart a reader that only waits for the destructor's stop byte.
  char drained;
  while (read(stopRead_.get(), &drained, 1) < 0 && errno == EINTR) {
  }
  reader_ = std::thread([this] { drain(); });
}

std::string PseudoTerminal::terminalPath() const {
  char path[256] = {};
  if (ttyname_r(terminal_.get(), path, sizeof path) != 0) return std::string();
  return path;
}

pid_t PseudoTerminal::startProgram(const std::vector<std::string>& command,
                                   const std::vector<std::string>& environment, const std::string& folder) {
  if (command.empty()) return -1;
  // Everything the child needs is made before the fork: between fork and
  // exec a child of a process with threads may only make system calls.
  std::vector<std::string> words = command;
  std::vector<std::string> variables;
  auto nameOf = [](const std::string& assignment) { return assignment.substr(0, assignment.find('=')); };
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string assignment = *variable;
    bool replaced = false;
    for (const std::string& given : environment) replaced = replaced || nameOf(given) == nameOf(assignment);
    if (!replaced) variables.push_back(assignment);
  }
  variables.insert(variables.end(), environment.begin(), environment.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const int terminal = terminal_.get();

  const pid_t child = fork();
  if (child == 0) {
    if (setsid() < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(126);
    for (int standard = 0; standard <= 2; ++standard) {
      if (dup2(terminal, standard) < 0) _exit(126);
    }
    if (chdir(folder.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return child;
}

StandardInputOn::StandardInputOn(int terminalFd) : saved_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3)) {
  // A closed standard input (saved_ empty) is closed again afterwards.
  if (::dup2(terminalFd, STDIN_FILENO) < 0) {
    throw std::runtime_error(std::string("standard input on the terminal: ") + std::strerror(errno));
  }
}

StandardInputOn::~StandardInputOn() {
  if (saved_) {
    ::dup2(saved_.get(), STDIN_FILENO);
  } else {
    ::close(STDIN_FILENO);
  }
}
