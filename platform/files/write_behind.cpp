/*
 * Passes buffers from the caller to one writer thread through a single slot guarded by a mutex.
 * write() fills the slot and sets busy_; run() copies it out, writes with the mutex released, then
 * clears busy_. Both sides share one condition variable, so each waits on its own predicate.
 */
#include "platform/files/write_behind.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/files/file_copy.h"

void StartWriteback(int fd, long long& from, long long to, long long least) {
  if (to - from < least) return;
  ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
  from = to;
}

WriteBehind::WriteBehind(int fd) : fd_(fd) {
  // Started with every signal blocked, which the thread keeps.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

WriteBehind::~WriteBehind() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

int WriteBehind::write(const char* data, std::size_t size, long long offset) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (error_ != 0) return error_;
  data_ = data;
  size_ = size;
  offset_ = offset;
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
  return 0;
}

int WriteBehind::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  return error_;
}

void WriteBehind::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || quit_; });
    if (!busy_) return;
    const char* data = data_;
    const std::size_t size = size_;
    const long long offset = offset_;
    // The slot stays untouched while unlocked because write() waits for busy_ to clear;
    // writebackFrom_ is used by this thread alone.
    lock.unlock();
    const int error = PwriteAll(fd_, data, size, offset);
    if (error == 0) {
      // The first write sets the start: with 3 MiB writes from offset 0, writeback begins after
      // the third, when 9 MiB passes the 8 MiB threshold.
      if (writebackFrom_ < 0) writebackFrom_ = offset;
      StartWriteback(fd_, writebackFrom_, offset + static_cast<long long>(size));
    }
    lock.lock();
    if (error != 0) error_ = error;
    busy_ = false;
    changed_.notify_all();
  }
}
