#pragma once
// Sequential reading of a text file through a buffer, and the three ways the
// settings and style files are read: plain lines, fields and numbers. Every
// read that finds the end of the file before it has what it needs raises
// Failure(62) "read past end of file"; open and read errors raise the
// Failure for their errno (53 missing file, 76 missing directory, 75 no
// access or a directory where a file is expected ...).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/unique_fd.h"

// What a reader accepts as its file.
enum class ReadSource {
  // Settings and style files: only a regular file. A FIFO, device or
  // directory is Failure(75) at once (the open never waits for a writer),
  // and at most kMostSettingsBytes are read: past them the file ends.
  RegularFile,
  // The bulletin text: a regular file, or a pipe or device that is not a
  // terminal (a script's output, for instance). Waits for data check for an
  // ending signal (termination.h). A directory or terminal is Failure(75).
  Stream,
};

// Far more than any settings or style file holds (the largest, a style
// with five frames, has a few kilobytes); a file larger than this is not one
// of them, and no field or line reader goes on reading past it.
inline constexpr long long kMostSettingsBytes = 1024 * 1024;

class TextFileReader {
 public:
  // Opens `hostPath` (already resolved) for reading. An empty path is
  // Failure(53): there is no file to be found under no name.
  explicit TextFileReader(const std::string& hostPath, ReadSource source = ReadSource::RegularFile);
  // The same, or nothing when there is no file of that name (a missing
  // folder on the way is still Failure(76)).
  static std::unique_ptr<TextFileReader> OpenIfPresent(const std::string& hostPath,
                                                       ReadSource source = ReadSource::RegularFile);
  // A reader over bytes already in memory (no file); `name` appears in
  // failure messages.
  struct InMemory {};
  TextFileReader(InMemory, std::string bytes, std::string name);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next byte (0-255), or -1 at the end of the file.
  int get();
  // The next byte without taking it, or -1 at the end of the file.
  int peek();
  bool atEnd() { return peek() < 0; }
  // The bytes buffered and not yet taken, refilled when none are left;
  // empty only at the end of the file. skip(n) takes n of them.
  std::string_view buffered();
  void skip(std::size_t count) { position_ += count; }
  // How many bytes have been taken so far: the offset in the file of the
  // first byte of buffered().
  unsigned long long offset() const { return bufferStart_ + position_; }

  // Shows the bytes not yet taken, from the next one to the end of the
  // file, piece by piece to `visit`, without taking any: the next get()
  // still gives the next byte. Stops when visit returns false. A regular
  // file is read once more for this, through a buffer of its own and only
  // as far as it reached when opened; a pipe or device cannot be read
  // twice, so its bytes are kept in the buffer, and beyond kLookAheadLimit
  // the rest of it is kept in an unnamed scratch file (temp_files.h), which
  // is then read like a regular file. Returns true when visit was shown
  // every byte up to the end.
  template <typename Visit>
  bool lookAhead(Visit visit);
  // Far more than a bulletin holds, and little enough memory to keep.
  static constexpr std::size_t kLookAheadLimit = 4 * 1024 * 1024;

  // A plain line: everything up to CR LF (or a lone CR or LF), without the
  // line end. At the end of the file: Failure(62). A last line without a
  // line end is returned.
  std::string readPlainLine();

  // One field: leading blanks skipped; a value that starts with a double
  // quote runs to the next double quote, any other to the next comma, CR or
  // LF; then blanks and tabs up to the delimiter are skipped and one
  // delimiter (a comma, or a line end: CR, LF or CR LF) is taken. At most 255
  // characters are kept; the rest of an over-long value is skipped. At the
  // end of the file before any character of the field: Failure(62).
  std::string readField();

  // One number: blanks, tabs and line ends skipped, then a decimal number
  // (sign, digits, optional fraction) up to the next delimiter, which is
  // taken like a field's. A value that is not a number reads as 0. At the
  // end of the file before the number: Failure(62).
  double readNumber();

  const std::string& path() const { return path_; }

 private:
  TextFileReader(UniqueFd fd, const std::string& hostPath, ReadSource source);
  void fill();
  // One further piece for lookAhead after the `seen` bytes from the next
  // one on: empty at the end (ended true).
  std::string_view aheadPiece(unsigned long long seen, bool& ended);
  // A pipe or device: its bytes not yet taken, buffered ones first, into a
  // scratch file that is read from then on as a regular file.
  void keepRestInScratchFile();

  std::vector<char> aheadBuffer_;
  unsigned long long bufferStart_ = 0;  // file offset of buffer_[0]

  std::string path_;
  UniqueFd fd_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  long long remaining_ = -1;   // bytes left of a regular file; -1: read to the end
  bool waitsForData_ = false;  // a pipe or device: poll before each read
};

template <typename Visit>
bool TextFileReader::lookAhead(Visit visit) {
  unsigned long long seen = 0;
  for (;;) {
    bool ended = false;
    const std::string_view piece = aheadPiece(seen, ended);
    if (piece.empty()) return ended;
    if (!visit(piece)) return false;
    seen += piece.size();
  }
}

// The decimal number at the start of `text` (sign, digits, fraction,
// exponent), 0 when it does not start with one or the value is not finite.
double LeadingNumber(const std::string& text);
