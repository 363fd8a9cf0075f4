#include "support/fault_fs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "support/tmux_session.h"

namespace fs = std::filesystem;

FaultFs::FaultFs(const fs::path& backing, const fs::path& mountPoint, Options options)
    : mountPoint_(mountPoint) {
  const fs::path program = e2e::BuiltProgram("bbs_faultfs");
  if (program.empty() || !fs::exists(program)) {
    reason_ = "the FUSE file system of the tests is not built (apt-get install libfuse3-dev fuse3)";
    return;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    reason_ = "no /dev/fuse here";
    return;
  }
  int toFs[2];
  int fromFs[2];
  if (::pipe2(toFs, O_CLOEXEC) != 0 || ::pipe2(fromFs, O_CLOEXEC) != 0) {
    reason_ = "no pipes";
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(toFs[0], STDIN_FILENO);
    ::dup2(fromFs[1], STDOUT_FILENO);
    std::string programPath = program.string();
    std::string backingPath = backing.string();
    std::string mountPath = mountPoint.string();
    std::string noExchange = "--no-exchange";
    std::string noLocks = "--no-locks";
    std::vector<char*> argv = {programPath.data()};
    if (options.noExchange) argv.push_back(noExchange.data());
    if (options.noLocks) argv.push_back(noLocks.data());
    argv.push_back(backingPath.data());
    argv.push_back(mountPath.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(toFs[0]);
  ::close(fromFs[1]);
  commands_ = toFs[1];
  answers_ = fromFs[0];
  if (pid < 0) {
    reason_ = "cannot start the FUSE file system";
    return;
  }
  pid_ = pid;
  if (nextLine(10000) != "ready") {
    reason_ = "FUSE cannot be mounted here (no right to mount, or no fusermount3)";
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

FaultFs::~FaultFs() {
  if (pid_ > 0) {
    clear();
    // The file system unmounts itself and ends on SIGTERM.
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Should it have been unable to (something still open there), the
    // mount goes as soon as it is free.
    if (std::system(("mountpoint -q " + e2e::ShellQuoted(mountPoint_.string()) + " && fusermount3 -u -z " +
                     e2e::ShellQuoted(mountPoint_.string()))
                        .c_str()) != 0) {
    }
  }
  if (commands_ >= 0) ::close(commands_);
  if (answers_ >= 0) ::close(answers_);
}

std::string FaultFs::nextLine(int limitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::string();
    pollfd wait{answers_, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[256];
    const ssize_t got = ::read(answers_, bytes, sizeof bytes);
    if (got <= 0) return std::string();
    pending_.append(bytes, static_cast<std::size_t>(got));
  }
}

void FaultFs::command(const std::string& line) {
  if (pid_ <= 0) return;
  const std::string text = line + "\n";
  ASSERT_EQ(::write(commands_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // A stall may be told before the answer: kept for stalled().
  for (std::string answer = nextLine(10000); answer != "ok"; answer = nextLine(10000)) {
    ASSERT_FALSE(answer.empty()) << "the FUSE file system did not take: " << line;
    if (answer.starts_with("stalled ")) stalls_.push_back(answer.substr(8));
  }
}

void FaultFs::fail(const std::string& op, const std::string& error, const std::string& part) {
  command("fail " + op + " " + error + (part.empty() ? "" : " " + part));
}

void FaultFs::stall(const std::string& op, const std::string& part) {
  command("stall " + op + (part.empty() ? "" : " " + part));
}

std::string FaultFs::stalled(int limitMs) {
  if (!stalls_.empty()) {
    std::string first = stalls_.front();
    stalls_.erase(stalls_.begin());
    return first;
  }
  const std::string line = nextLine(limitMs);
  return line.starts_with("stalled ") ? line.substr(8) : std::string();
}

void FaultFs::letGo() { command("go"); }

void FaultFs::clear() { command("clear"); }
