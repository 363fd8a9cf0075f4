#include "platform/files/file_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/process/failure.h"
#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"
#include "platform/process/termination.h"
#include "platform/text/decimal_number.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kMaxField = 255;
// Plain lines have no limit of their own; this bound keeps a corrupt file
// from filling memory.
constexpr std::size_t kMaxPlainLine = 32767;

[[noreturn]] void ReadPastEnd(const std::string& path) {
  throw Failure(kReadPastEnd, "read past end of " + path, path);
}

bool IsBlank(int c) { return c == ' '; }
bool IsBlankOrTab(int c) { return c == ' ' || c == '\t'; }

}  // namespace

namespace {

// Without O_NONBLOCK a FIFO would hold the open until some writer came.
UniqueFd OpenForReading(const std::string& hostPath) {
  if (hostPath.empty()) throw Failure(kFileNotFound, "no file name given");
  return UniqueFd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
}

UniqueFd OpenOrRaise(const std::string& hostPath) {
  UniqueFd fd = OpenForReading(hostPath);
  if (!fd) RaiseOpenFailure(errno, hostPath, "cannot open");
  return fd;
}

}  // namespace

TextFileReader::TextFileReader(const std::string& hostPath, ReadSource source)
    : TextFileReader(OpenOrRaise(hostPath), hostPath, source) {}

std::unique_ptr<TextFileReader> TextFileReader::OpenIfPresent(const std::string& hostPath,
                                                              ReadSource source) {
  UniqueFd fd = OpenForReading(hostPath);
  if (!fd) {
    const int error = errno;
    struct stat folder {};
    if (error == ENOENT && ::stat(ParentDirectory(hostPath).c_str(), &folder) == 0 &&
        S_ISDIR(folder.st_mode)) {
      return nullptr;
    }
    RaiseOpenFailure(error, hostPath, "cannot open");
  }
  return std::unique_ptr<TextFileReader>(new TextFileReader(std::move(fd), hostPath, source));
}

TextFileReader::TextFileReader(UniqueFd fd, const std::string& hostPath, ReadSource source)
    : path_(hostPath), fd_(std::move(fd)) {
  // Owned from here on: whatever fails below (a refusal, no memory for the
  // buffer) closes it again.
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) {
    const int error = errno;
    RaiseErrno(error, "cannot read " + hostPath, hostPath);
  }
  const char* refusal = nullptr;  // what the file is, in the words a command line tells
  if (S_ISDIR(info.st_mode)) {
    refusal = "is a folder";
  } else if (!S_ISREG(info.st_mode) && source == ReadSource::RegularFile) {
    refusal = "is not a regular file";
  } else if (!S_ISREG(info.st_mode) && ::isatty(fd_.get())) {
    refusal = "is a terminal";
  }
  if (refusal != nullptr) {
    throw Failure(kPathFileAccessError, hostPath + " " + refusal, hostPath).because(refusal);
  }
  if (S_ISREG(info.st_mode)) {
    // A regular file is read as long as it was when opened: a display added
    // to the very file being read must not feed itself without end.
    remaining_ = static_cast<long long>(info.st_size);
    if (source == ReadSource::RegularFile && remaining_ > kMostSettingsBytes) remaining_ = kMostSettingsBytes;
  } else {
    waitsForData_ = true;
  }
  // A small file (a settings file of a few lines) needs no more buffer than
  // its own bytes.
  const bool small = remaining_ >= 0 && static_cast<unsigned long long>(remaining_) < kBufferSize;
  buffer_.resize(small ? std::max<std::size_t>(1, static_cast<std::size_t>(remaining_)) : kBufferSize);
}

TextFileReader::TextFileReader(InMemory, std::string bytes, std::string name)
    : path_(std::move(name)), buffer_(bytes.begin(), bytes.end()), length_(bytes.size()), ended_(true) {}

TextFileReader::~TextFileReader() = default;

void TextFileReader::fill() {
  if (ended_) return;
  for (;;) {
    std::size_t wanted = buffer_.size();
    if (remaining_ >= 0 && static_cast<unsigned long long>(remaining_) < wanted) {
      wanted = static_cast<std::size_t>(remaining_);
    }
    StopIfTerminationPending();
    // A pipe that has never had a writer reads as ended at once; poll()
    // instead waits for the first data or for the writer to leave.
    if (waitsForData_ && wanted > 0) WaitUntilReady(fd_.get(), POLLIN);
    const ssize_t got = wanted == 0 ? 0 : ::read(fd_.get(), buffer_.data(), wanted);
    if (got > 0) {
      bufferStart_ += length_;
      position_ = 0;
      length_ = static_cast<std::size_t>(got);
      if (remaining_ >= 0) remaining_ -= got;
      return;
    }
    if (got == 0) {
      ended_ = true;
      return;
    }
    if (errno != EINTR && errno != EAGAIN) RaiseErrno(errno, "cannot read " + path_, path_);
  }
}

std::string_view TextFileReader::aheadPiece(unsigned long long seen, bool& ended) {
  ended = false;
  const std::size_t unread = length_ - position_;
  if (seen < unread) return std::string_view(buffer_.data() + position_ + seen, unread - seen);
  if (ended_ || !fd_) {
    ended = true;
    return std::string_view();
  }
  // A pipe that has filled the buffer's share goes on in a scratch file,
  // so that a text of any length is looked at up to its end.
  if (remaining_ < 0 && unread >= kLookAheadLimit) keepRestInScratchFile();
  const unsigned long long beyond = seen - (length_ - position_);
  if (remaining_ >= 0) {
    // A regular file: the bytes after the buffer start at the descriptor's
    // offset, and pread leaves that offset where it is.
    if (beyond >= static_cast<unsigned long long>(remaining_)) {
      ended = true;
      return std::string_view();
    }
    const off_t bufferEnd = ::lseek(fd_.get(), 0, SEEK_CUR);
    if (bufferEnd < 0) RaiseErrno(errno, "cannot read " + path_, path_);
    aheadBuffer_.resize(kBufferSize);
    const unsigned long long left = static_cast<unsigned long long>(remaining_) - beyond;
    const std::size_t wanted = left < kBufferSize ? static_cast<std::size_t>(left) : kBufferSize;
    for (;;) {
      const ssize_t got =
          ::pread(fd_.get(), aheadBuffer_.data(), wanted, bufferEnd + static_cast<off_t>(beyond));
      if (got > 0) return std::string_view(aheadBuffer_.data(), static_cast<std::size_t>(got));
      if (got == 0) {
        ended = true;  // the file has shrunk since it was opened
        return std::string_view();
      }
      if (errno != EINTR) RaiseErrno(errno, "cannot read " + path_, path_);
    }
  }
  // A pipe or device: what is read now stays in the buffer for get(). The
  // taken part of the buffer is dropped first, so that the buffer holds only
  // the bytes to come.
  if (position_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(position_));
    bufferStart_ += position_;
    length_ -= position_;
    position_ = 0;
  }
  if (buffer_.size() < length_ + kBufferSize) buffer_.resize(length_ + kBufferSize);
  for (;;) {
    // Waits for the writer as fill() does.
    StopIfTerminationPending();
    if (waitsForData_) WaitUntilReady(fd_.get(), POLLIN);
    const ssize_t got = ::read(fd_.get(), buffer_.data() + length_, kBufferSize);
    if (got > 0) {
      const std::size_t start = length_;
      length_ += static_cast<std::size_t>(got);
      return std::string_view(buffer_.data() + start, static_cast<std::size_t>(got));
    }
    if (got == 0) {
      ended_ = true;
      ended = true;
      return std::string_view();
    }
    if (errno != EINTR && errno != EAGAIN) RaiseErrno(errno, "cannot read " + path_, path_);
  }
}

void TextFileReader::keepRestInScratchFile() {
  UniqueFd scratch = CreateScratchFile();
  long long kept = 0;
  const auto keep = [&](const char* bytes, std::size_t count) {
    while (count > 0) {
      StopIfTerminationPending();
      const ssize_t wrote = ::write(scratch.get(), bytes, count);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) RaiseErrno(wrote < 0 ? errno : ENOSPC, "cannot keep the rest of " + path_, path_);
      bytes += wrote;
      count -= static_cast<std::size_t>(wrote);
      kept += wrote;
    }
  };
  keep(buffer_.data() + position_, length_ - position_);
  std::vector<char> chunk(kBufferSize);
  for (;;) {
    StopIfTerminationPending();
    if (waitsForData_) WaitUntilReady(fd_.get(), POLLIN);
    const ssize_t got = ::read(fd_.get(), chunk.data(), chunk.size());
    if (got > 0) {
      keep(chunk.data(), static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR && errno != EAGAIN) {
      RaiseErrno(errno, "cannot read " + path_, path_);
    }
  }
  if (::lseek(scratch.get(), 0, SEEK_SET) != 0) RaiseErrno(errno, "cannot keep the rest of " + path_, path_);
  // The next byte is now the scratch file's first.
  bufferStart_ += position_;
  position_ = 0;
  length_ = 0;
  buffer_.assign(kBufferSize, '\0');
  fd_ = std::move(scratch);
  remaining_ = kept;
  waitsForData_ = false;
}

int TextFileReader::peek() {
  if (position_ >= length_) fill();
  if (position_ >= length_) return -1;
  return static_cast<unsigned char>(buffer_[position_]);
}

std::string_view TextFileReader::buffered() {
  if (position_ >= length_) fill();
  if (position_ >= length_) return std::string_view();
  return std::string_view(buffer_.data() + position_, length_ - position_);
}

int TextFileReader::get() {
  const int c = peek();
  if (c >= 0) ++position_;
  return c;
}

std::string TextFileReader::readPlainLine() {
  if (atEnd()) ReadPastEnd(path_);
  std::string line;
  for (;;) {
    const int c = get();
    if (c < 0 || c == '\n') break;
    if (c == '\r') {
      if (peek() == '\n') get();
      break;
    }
    if (line.size() < kMaxPlainLine) line += static_cast<char>(c);
  }
  return line;
}

// Takes the delimiter that ends a field: blanks and tabs, then one comma or
// one line end (CR, LF or CR LF). Anything else before the delimiter is not
// part of the value and is passed over.
static void TakeDelimiter(TextFileReader& in) {
  for (;;) {
    const int c = in.peek();
    if (c < 0) return;
    in.get();
    if (c == ',' || c == '\n') return;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return;
    }
  }
}

std::string TextFileReader::readField() {
  while (IsBlank(peek())) get();
  if (atEnd()) ReadPastEnd(path_);
  std::string value;
  if (peek() == '"') {
    get();
    for (int c = get(); c >= 0 && c != '"'; c = get()) {
      if (value.size() < kMaxField) value += static_cast<char>(c);
    }
  } else {
    for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek()) {
      get();
      if (value.size() < kMaxField) value += static_cast<char>(c);
    }
    // Blanks and tabs before the delimiter are not part of the value.
    while (!value.empty() && IsBlankOrTab(static_cast<unsigned char>(value.back()))) value.pop_back();
  }
  TakeDelimiter(*this);
  return value;
}

double TextFileReader::readNumber() {
  for (int c = peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = peek()) get();
  if (atEnd()) ReadPastEnd(path_);
  std::string token;
  for (int c = peek(); c >= 0 && c != ' ' && c != '\t' && c != ',' && c != '\r' && c != '\n'; c = peek()) {
    get();
    if (token.size() < kMaxField) token += static_cast<char>(c);
  }
  // A blank ends a number; the delimiter after it is a comma or a line end.
  while (IsBlankOrTab(peek())) get();
  if (peek() == ',' || peek() == '\r' || peek() == '\n') TakeDelimiter(*this);

  return LeadingNumber(token);
}

double LeadingNumber(const std::string& token) {
  const DecimalPrefix number = ScanDecimal(token, true);
  if (number.length == 0) return 0.0;
  const double value = std::strtod(token.substr(0, number.length).c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}
