#pragma once
// Writing files so that a failure, a signal, kill -9 or a power loss never
// leaves half a file, nor half of a set of files, behind.
//
// Files that must change together are one FileSet (file_set.h), committed
// as a whole through one journal (commit_journal.h): afterwards every file
// holds its whole new version, or, after a failure, a signal or a kill,
// every file its whole old one (the next start of the program finishes or
// undoes what a killed set left).
//
// A FileWriter is the front of one file of a set: it gathers the bytes in
// a buffer and hands them to the file's change (file_change.h), which the
// set chose for what the path names (symbolic links are followed to their
// target, also one that does not exist yet, where the kernel would follow
// them; file_paths.h):
// - a new version of a regular file, or of none yet: a new file beside it
//   that takes its name at the commit, keeping the old one's owner, group,
//   mode, ACLs and extended attributes (replacement_change.h);
// - more bytes at the end of a regular file: appended in place, after the
//   journal holds the file's old length (and the old end it cuts off); an
//   added part costs what it adds (append_change.h);
// - a regular file with other hard links in a folder that others may write
//   (shared_folders.h): a new file beside it, as a new version is, also for
//   more bytes at its end (after a copy of its old bytes): another user may
//   have linked it to a file of this process's, whose bytes are not to
//   change. The other names keep the old bytes; a note says so;
// - a new version of a regular file with other hard links elsewhere, in a
//   folder this process may not write, or whose owner or attributes cannot
//   be kept: gathered in a scratch file and written over the file in place
//   at the commit, once a copy of its old bytes is on the disk
//   (overwrite_change.h);
// - a device or pipe (/dev/null, /dev/full, a FIFO, /dev/stdout, a terminal
//   other than the program's own), and standard output: written directly
//   as the bytes come; there is nothing to keep, nothing to take back
//   (device_change.h).
// A file that is read-only for this process is refused (75) like a
// directory, the program's own terminal (75, own_terminal.h) or an empty
// path (76).
//
// Every write, flush, sync and close is checked; errors raise the Failure
// for their errno (61 disk full, 70 read-only, 75 no access, 76 missing
// directory ...), naming the file, or the folder that holds a scratch file.
// Writes check for an ending signal (termination.h), and a pipe that takes
// no bytes is waited on with poll, never blocked in write; putting old
// bytes back is never cut short by one. A file's writeback to the disk
// starts while its bytes are written (writeback_start.h).
//
// Each full buffer is written by the thread that filled it. Handed to a
// thread of its own per file, so that making and writing overlap, a large
// display took a third more CPU time for a sixth less wall time: the
// threads' writes contend in the kernel, and every buffer's bytes cross to
// another core and back.

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_set.h"

// memcpy kept out of line: inlined for these short variable-length pieces
// the compiler picks a string instruction that is slower than the call.
void CopyBytes(char* to, const char* from, std::size_t count);

class FileChange;
class FileSet;

class FileWriter {
 public:
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_ && !finished_) {
      CopyBytes(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      writeThroughBuffer(bytes);
    }
  }
  void write(char byte) { write(std::string_view(&byte, 1)); }
  // Room to build bytes in place: at least `size` free bytes of the buffer
  // (`size` at most kMostRoom), valid until the next call on this writer.
  // advance(count) then takes the first `count` of them as written. A row
  // built there is copied once, and the buffer is checked once for it.
  static constexpr std::size_t kMostRoom = 64 * 1024;
  char* room(std::size_t size) {
    if (size > capacity_ - used_ || finished_) makeRoom(size);
    return buffer_.get() + used_;
  }
  void advance(std::size_t count) {
    assert(count <= capacity_ - used_);
    used_ += count;
  }
  // CR LF, stored directly: it ends every row.
  void writeLineEnd() {
    if (capacity_ - used_ >= 2 && !finished_) {
      buffer_[used_] = '\r';
      buffer_[used_ + 1] = '\n';
      used_ += 2;
    } else {
      writeThroughBuffer(std::string_view("\r\n", 2));
    }
  }
  // The bytes followed by CR LF.
  void writeLine(std::string_view bytes);

  const std::string& path() const { return path_; }
  // The bytes written through this writer so far (an added part's old
  // bytes not counted).
  long long written() const { return newLength_ + static_cast<long long>(used_); }

 private:
  // Made by its set alone, which reaches the writer through these four.
  friend class FileSet;
  // Opens the change with `open` once the buffer is there.
  FileWriter(std::string path, const std::function<std::unique_ptr<FileChange>()>& open);
  // Flushes the buffer and tells the change; nothing may be written
  // afterwards.
  void finish();
  // Without a commit: the change is discarded. False when the file could
  // not be put back.
  bool discard() noexcept;
  FileChange& change() { return *change_; }

  // Large enough that the system calls cost little against the copying; a
  // generation holds three of these. A buffer starts small, so that a short
  // file costs no mapping of memory, and grows once it fills.
  static constexpr std::size_t kBufferCapacity = 512 * 1024;
  static constexpr std::size_t kFirstBufferCapacity = 16 * 1024;
  void writeThroughBuffer(std::string_view bytes);
  void makeRoom(std::size_t size);
  void flushBuffer();
  // Whether the full buffer grew (once) instead of being written out.
  bool grewBuffer();
  void writeAll(const char* data, std::size_t size);
  void writeToDevice(const char* data, std::size_t size);
  void startWriteback(bool all);

  std::string path_;  // as given
  bool finished_ = false;
  std::unique_ptr<FileChange> change_;
  long long position_ = 0;   // where the next byte goes in the change's descriptor
  long long newLength_ = 0;  // bytes written so far
  long long writebackFrom_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = kFirstBufferCapacity;
  std::size_t used_ = 0;
};
