#pragma once
// Writing files so that a failure never leaves half a file behind.
//
// AtomicFileWriter writes a new file into a temporary sibling and renames it
// into place on commit; when it is destroyed without commit the temporary is
// removed and the old file stays as it was. Character devices and pipes
// (/dev/null, /dev/full, a FIFO) cannot be replaced and are written in place.
//
// AppendFileWriter appends to a file (creating it when missing), remembering
// its previous length; when destroyed without commit it cuts the file back to
// that length (or removes it if it did not exist).
//
// Every write, the final flush and the close are checked; errors raise the
// Failure for their errno (61 disk full, 70 read-only, 75 no access, 76
// missing directory ...). The paths given are host paths (already resolved);
// an empty path is Failure(76): no directory can be found under no name.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// memcpy kept out of line: inlined for these short variable-length pieces
// the compiler picks a string instruction that is slower than the call.
void CopyBytes(char* to, const char* from, std::size_t count);

class FileWriter {
 public:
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

  // Flushes and closes; every error raises a Failure. After finish nothing
  // more may be written, but the file is not yet in place: commit does that.
  void finish();
  // finish() if not yet done, then puts the file in place for good.
  virtual void commit() = 0;
  bool committed() const { return committed_; }

  const std::string& path() const { return path_; }

 protected:
  explicit FileWriter(std::string path);
  // Large enough that the system calls cost little against the copying; a
  // generation holds three of these.
  static constexpr std::size_t kBufferCapacity = 1024 * 1024;
  void writeThroughBuffer(std::string_view bytes);
  void writeOverlaidThroughBuffer(std::string_view row, std::size_t offset, std::string_view text);
  void flushBuffer();
  void writeAll(const char* data, std::size_t size);
  void closeFile();

  std::string path_;
  int fd_ = -1;
  bool finished_ = false;
  bool committed_ = false;

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

class AtomicFileWriter : public FileWriter {
 public:
  explicit AtomicFileWriter(const std::string& hostPath);
  ~AtomicFileWriter() override;
  void commit() override;

 private:
  std::string tempPath_;   // empty when written in place
  std::string finalPath_;  // where the temporary goes on commit
};

class AppendFileWriter : public FileWriter {
 public:
  explicit AppendFileWriter(const std::string& hostPath);
  ~AppendFileWriter() override;
  void commit() override;

 private:
  bool existed_ = false;
  bool inPlaceDevice_ = false;
  long long previousLength_ = 0;
};

// Convenience: writes `bytes` as the complete new content of `hostPath`.
void WriteWholeFile(const std::string& hostPath, std::string_view bytes);
