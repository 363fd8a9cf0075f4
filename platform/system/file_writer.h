#pragma once
// Writing files so that a failure, a signal, kill -9 or a power loss never
// leaves half a file behind: a reader sees the old file or the new one.
//
// How a file gets its new bytes depends on what the path names (symbolic
// links are followed to their target, also one that does not exist yet):
// - a regular file, or none yet: the bytes go to a temporary file beside the
//   target (temp_files.h), which is synced and renamed over it; an added
//   part goes to a copy of the old file, so nothing is ever appended in
//   place. The new file keeps the old one's owner, group and mode.
// - a regular file with other hard links, in a folder this process may not
//   write, or whose owner cannot be kept: the bytes are gathered in a
//   scratch file and written over the file in place only when complete,
//   after its old bytes were saved; should that fail, they are put back.
// - a device or pipe (/dev/null, /dev/full, a FIFO, /dev/stdout, a terminal
//   other than the program's own): written directly as the bytes come;
//   there is nothing to keep.
// A file that is read-only for this process is refused (75) like a
// directory, the program's own terminal (75, own_terminal.h) or an empty
// path (76).
//
// Several files are put in place together with CommitTogether: if one of
// them cannot be, those already in place get their old bytes back.
//
// Every write, flush, sync and close is checked; errors raise the Failure
// for their errno (61 disk full, 70 read-only, 75 no access, 76 missing
// directory ...). Writes check for an ending signal (termination.h), and a
// pipe that takes no bytes is waited on with poll, never blocked in write.
// The writer locks the target's folder while it lives (folder_lock.h) and
// removes the leftovers of ended processes there (temp_files.h).

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/folder_lock.h"
#include "platform/system/unique_fd.h"

struct stat;

// memcpy kept out of line: inlined for these short variable-length pieces
// the compiler picks a string instruction that is slower than the call.
void CopyBytes(char* to, const char* from, std::size_t count);

class FileWriter {
 public:
  // Without commit: the target is left as it was, temporary files removed.
  virtual ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(std::string_view bytes) {
    if (bytes.size() <= kBufferCapacity - used_ && !finished_) {
      CopyBytes(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      writeThroughBuffer(bytes);
    }
  }
  void write(char byte) { write(std::string_view(&byte, 1)); }
  // `row` with `text` put over its bytes from `offset` on (text must fit
  // inside row): a row laid out once with blanks where its text goes costs
  // two copies however many pieces it has.
  void writeOverlaid(std::string_view row, std::size_t offset, std::string_view text) {
    if (row.size() <= kBufferCapacity - used_ && !finished_) {
      char* out = buffer_.get() + used_;
      CopyBytes(out, row.data(), row.size());
      CopyBytes(out + offset, text.data(), text.size());
      used_ += row.size();
    } else {
      writeOverlaidThroughBuffer(row, offset, text);
    }
  }
  // CR LF, stored directly: it ends every row.
  void writeLineEnd() {
    if (kBufferCapacity - used_ >= 2 && !finished_) {
      buffer_[used_] = '\r';
      buffer_[used_ + 1] = '\n';
      used_ += 2;
    } else {
      writeThroughBuffer(std::string_view("\r\n", 2));
    }
  }
  // The bytes followed by CR LF.
  void writeLine(std::string_view bytes);

  // Flushes, syncs and closes; every error raises a Failure. After finish
  // nothing more may be written, but the file is not yet in place: commit
  // does that.
  void finish();
  // finish() if not yet done, then puts the file in place for good.
  void commit();
  bool committed() const { return state_ == State::Settled; }

  const std::string& path() const { return path_; }
  // The bytes written through this writer so far (an added part's old
  // bytes not counted).
  long long written() const { return newLength_ + static_cast<long long>(used_); }

 protected:
  enum class Mode { Replace, Append };
  // Append: `keep` of the old file's bytes come before the new ones (all of
  // them when negative or more than it has).
  FileWriter(const std::string& hostPath, Mode mode, long long keep = -1);
  // Standard output, written as a device; its path for messages is "-".
  struct OnStandardOutput {};
  explicit FileWriter(OnStandardOutput);

 private:
  friend void CommitTogether(const std::vector<FileWriter*>& writers);
  enum class Way { Device, Beside, InPlace };
  enum class State { Open, Finished, Installed, Settled, Undone };

  // Large enough that the system calls cost little against the copying; a
  // generation holds three of these.
  static constexpr std::size_t kBufferCapacity = 1024 * 1024;
  void writeThroughBuffer(std::string_view bytes);
  void writeOverlaidThroughBuffer(std::string_view row, std::size_t offset, std::string_view text);
  void flushBuffer();
  void writeAll(const char* data, std::size_t size);

  void open();
  void discard() noexcept;
  void openDevice(int flags);
  void refuseOwnTerminal();
  bool tryBeside(const struct stat* old);
  void openInPlace();
  // Puts the finished file in place; on failure leaves the old one as it
  // was and throws.
  void install();
  // After install: puts the old file back (best effort, never throws).
  void undo() noexcept;
  // After every file of the set is in place: drops what kept the old one.
  void settle() noexcept;
  void installInPlace();
  void restoreInPlace() noexcept;

  std::string path_;    // as given
  std::string target_;  // the file that gets the bytes (links followed)
  Mode mode_;
  Way way_ = Way::Device;
  State state_ = State::Open;
  bool finished_ = false;
  UniqueFd fd_;              // where the bytes go: device, temporary or scratch file
  std::string tempPath_;     // Beside: the temporary file
  std::string oldPath_;      // Beside, once installed: where the old file is kept
  UniqueFd targetFd_;        // InPlace, once installed: the target
  UniqueFd savedFd_;         // InPlace: the target's old bytes that the new ones cover
  long long keep_ = -1;      // Append: the old bytes kept (-1: all)
  long long oldLength_ = 0;  // InPlace: the target's length before
  long long savedFrom_ = 0;  // InPlace: where the old bytes in savedFd_ came from
  long long newLength_ = 0;  // InPlace: bytes gathered in the scratch file
  std::unique_ptr<FolderLocks> lock_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// A new file in place of the old one (or of none).
class AtomicFileWriter : public FileWriter {
 public:
  explicit AtomicFileWriter(const std::string& hostPath) : FileWriter(hostPath, Mode::Replace) {}
};

// The old file with more bytes at its end (a missing file is created). With
// `keep`, only the old file's first `keep` bytes come before the new ones:
// what followed them is cut (a device or pipe is written to as it is).
class AppendFileWriter : public FileWriter {
 public:
  explicit AppendFileWriter(const std::string& hostPath, long long keep = -1)
      : FileWriter(hostPath, Mode::Append, keep) {}
};

// Standard output, written as the bytes come (the display of a command
// line sent down a pipe): nothing is put in place, nothing taken back.
// Failure(75) when standard output is a terminal.
class StandardOutputWriter : public FileWriter {
 public:
  StandardOutputWriter() : FileWriter(OnStandardOutput{}) {}
};

// Finishes every writer, and only then puts them in place one after the
// other. If one cannot be put in place, those before it get their old files
// back and the failure is raised: the caller finds either all old files or
// all new ones.
void CommitTogether(const std::vector<FileWriter*>& writers);

// Convenience: writes `bytes` as the complete new content of `hostPath`.
void WriteWholeFile(const std::string& hostPath, std::string_view bytes);
