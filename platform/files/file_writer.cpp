/*
 * Gathers small writes in a buffer and hands them to the file's change in large pieces. The
 * header's inline calls come here once bytes do not fit or the writer is finished; the buffer then
 * grows once, and later is flushed through writeAll(), either at a tracked position or straight to
 * a stream. Bytes keep their call order because the buffer is emptied before larger pieces bypass
 * it. finish() pushes out the rest; destruction alone drops what is still buffered.
 */
#include "platform/files/file_writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_change.h"
#include "platform/files/file_copy.h"
#include "platform/files/writeback_start.h"
#include "platform/process/failure.h"
#include "platform/process/memory_shortage.h"
#include "platform/process/termination.h"

void CopyBytes(char* to, const char* from, std::size_t count) { std::memcpy(to, from, count); }

// The buffer is allocated first, so a memory shortage is raised before open() has run.
FileWriter::FileWriter(std::string path, const std::function<std::unique_ptr<FileChange>()>& open)
    : path_(std::move(path)) {
  buffer_ = NamingMemoryShortage(path_,
                                 [] { return std::make_unique_for_overwrite<char[]>(kFirstBufferCapacity); });
  change_ = open();
  position_ = change_->firstByteAt();
  writebackFrom_ = change_->writebackFrom();
}

// Defined here because the header only declares FileChange, and unique_ptr needs the complete type
// to delete it.
FileWriter::~FileWriter() = default;

bool FileWriter::grewBuffer() {
  if (capacity_ >= kBufferCapacity) return false;
  auto grown =
      NamingMemoryShortage(path_, [] { return std::make_unique_for_overwrite<char[]>(kBufferCapacity); });
  std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = kBufferCapacity;
  return true;
}

void FileWriter::writeThroughBuffer(std::string_view bytes) {
  if (finished_) throw Failure(kDeviceIoError, "write after close of " + path_, path_);
  // The retry returns here at most once: with 16 KiB used, a 510 KiB piece still does not fit the
  // grown 512 KiB, but grewBuffer() is then false and the flush follows.
  if (bytes.size() < kBufferCapacity && grewBuffer()) {
    write(bytes);
    return;
  }
  flushBuffer();
  if (bytes.size() >= kBufferCapacity) {
    writeAll(bytes.data(), bytes.size());
    return;
  }
  // Fits: capacity_ is kBufferCapacity by now, and longer pieces have returned above.
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void FileWriter::makeRoom(std::size_t size) {
  if (finished_) throw Failure(kDeviceIoError, "write after close of " + path_, path_);
  if (size > kMostRoom) throw Failure(kIllegalFunctionCall, "no room for " + std::to_string(size) + " bytes", path_);
  // Growing leaves at least 496 KiB free, more than kMostRoom, so only an already large buffer is
  // flushed.
  if (!grewBuffer() || size > capacity_ - used_) flushBuffer();
}

void FileWriter::writeLine(std::string_view bytes) {
  write(bytes);
  writeLineEnd();
}

void FileWriter::writeToDevice(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    StopIfTerminationPending();
    const ssize_t wrote = ::write(change_->descriptor(), data + done, size - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN) {
      // A pipe whose reader takes nothing for now.
      WaitUntilReady(change_->descriptor(), POLLOUT);
    } else {
      // A write that takes nothing without an error is raised as ENOSPC; otherwise the loop could
      // spin.
      RaiseErrno(wrote < 0 ? errno : ENOSPC, "cannot write " + path_, path_);
    }
  }
}

void FileWriter::writeAll(const char* data, std::size_t size) {
  if (size == 0) return;
  if (change_->streamed()) {
    writeToDevice(data, size);
    newLength_ += static_cast<long long>(size);
    return;
  }
  // Called ahead of each positioned write, not just the first, but not for an empty flush.
  change_->beforeFirstByte();
  if (const int error = PwriteAll(change_->descriptor(), data, size, position_, Interruption::Allowed);
      error != 0)
    RaiseErrno(error, "cannot write " + change_->failurePath(), change_->failurePath());
  position_ += static_cast<long long>(size);
  newLength_ += static_cast<long long>(size);
  startWriteback(false);
}

void FileWriter::startWriteback(bool all) {
  // At the end, a short rest is left to the final flush.
  StartWriteback(change_->descriptor(), writebackFrom_, position_,
                 all ? kWritebackChunk / 8 : kWritebackChunk);
}

void FileWriter::flushBuffer() {
  const std::size_t size = used_;
  // Emptied first: after a failed write the bytes are not tried again.
  used_ = 0;
  writeAll(buffer_.get(), size);
}

void FileWriter::finish() {
  if (finished_) return;
  flushBuffer();
  // Set after the flush and before the change is told, so a repeated call does not finish the
  // change twice.
  finished_ = true;
  change_->finish(newLength_);
  if (!change_->streamed()) startWriteback(true);
}

bool FileWriter::discard() noexcept { return change_->discard(); }
