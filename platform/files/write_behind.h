#pragma once
// Writing a file's bytes on a thread of its own while the next ones are
// made: the caller hands over a full buffer and fills another meanwhile, so
// that making a display and writing it overlap instead of taking turns.
// Writeback to the disk is started as the bytes go (sync_file_range), so
// that the final flush finds little left. Only for regular files: a pipe's
// writer must be able to wait on its reader and give up on a signal.
//
// The thread takes no signals (the program's handlers run on its main
// thread); a write to a regular file never waits for long.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

// Writeback to the disk is started after every this many bytes, so that the
// final flush finds little left to write.
inline constexpr long long kWritebackChunk = 8LL * 1024 * 1024;

// Starts the writeback of `fd`'s bytes from `from` to `to` once there are
// at least `least` of them (only started, not waited for: the disk works
// while the next bytes are made); `from` moves on to `to` then. Where it is
// not offered the final flush does it all.
void StartWriteback(int fd, long long& from, long long to, long long least = kWritebackChunk);

class WriteBehind {
 public:
  // Writes to `fd`, which must stay open while this lives.
  explicit WriteBehind(int fd);
  // Waits until the bytes handed over are written.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Waits until the bytes handed over before are written, then hands these
  // over, to be written at `offset`; they must stay as they are until the
  // next call returns. The errno of an earlier write that failed (nothing
  // more is written after one), else 0.
  int write(const char* data, std::size_t size, long long offset);
  // Waits until every byte handed over is written; the errno of a write
  // that failed, else 0.
  int wait();

 private:
  void run();

  int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  long long offset_ = 0;
  bool busy_ = false;
  bool quit_ = false;
  int error_ = 0;
  long long writebackFrom_ = -1;
  std::thread thread_;
};
