#include "platform/files/write_locks.h"

#include <fcntl.h>

#include <cerrno>
#include <chrono>

#include "platform/process/termination.h"

namespace {

constexpr int kRetryMs = 20;
constexpr auto kNoticeAfter = std::chrono::seconds(1);

}  // namespace

LockAttempt AttemptWriteLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return LockAttempt::Taken;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) {
      // Who stands in the way: a writer (a write lock) or readers only.
      struct flock held {};
      held.l_type = F_WRLCK;
      held.l_whence = SEEK_SET;
      if (::fcntl(fd, F_OFD_GETLK, &held) != 0) return LockAttempt::HeldByWriter;
      if (held.l_type == F_WRLCK) return LockAttempt::HeldByWriter;
      if (held.l_type == F_RDLCK) return LockAttempt::HeldByReaders;
      continue;  // given up meanwhile: asked again
    }
    // ENOLCK on a file system without locks, EINVAL where the kind is
    // unknown: there is no lock to take or wait for.
    return LockAttempt::NoLocks;
  }
}

bool TryWriteLock(int fd) { return AttemptWriteLock(fd) != LockAttempt::HeldByWriter; }

bool WaitForWriteLock(int fd, const WaitNotice& notice, const std::function<std::string()>& holder) {
  return WaitUntil([fd] { return TryWriteLock(fd); }, notice, holder);
}

bool WaitUntil(const std::function<bool()>& free, const WaitNotice& notice,
               const std::function<std::string()>& holder) {
  if (free()) return false;
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  while (!free()) {
    if (!told && notice && std::chrono::steady_clock::now() - start >= kNoticeAfter) {
      told = true;
      notice(holder ? holder() : std::string("another writer"));
    }
    SleepUnlessTerminated(kRetryMs);
  }
  return true;
}
