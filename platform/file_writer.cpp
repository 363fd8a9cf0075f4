#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/failure.h"
#include "platform/file_errors.h"

namespace {

// What a path names before it is written.
enum class Target { Missing, Regular, Directory, Device };

Target Classify(const std::string& hostPath, struct stat& info) {
  if (::stat(hostPath.c_str(), &info) != 0) return Target::Missing;
  if (S_ISDIR(info.st_mode)) return Target::Directory;
  if (S_ISREG(info.st_mode)) return Target::Regular;
  return Target::Device;  // character or block device, FIFO, socket
}

void CheckUsablePath(const std::string& hostPath) {
  if (hostPath.empty()) throw Failure(76, "no file name given");
  if (hostPath.back() == '/') throw Failure(75, hostPath + " names a directory", hostPath);
}

// Opens a FIFO or device for writing without waiting for a reader, then
// makes further writes blocking again.
int OpenInPlace(const std::string& hostPath, int extraFlags) {
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | extraFlags);
  if (fd < 0) RaiseOpenFailure(errno, hostPath, "cannot open");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// A symbolic link is replaced through its target, so that the link stays.
std::string FollowLinks(const std::string& hostPath) {
  struct stat info {};
  if (::lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return hostPath;
  std::vector<char> resolved(PATH_MAX + 1, '\0');
  if (::realpath(hostPath.c_str(), resolved.data()) == nullptr) return hostPath;
  return std::string(resolved.data());
}

}  // namespace

void CopyBytes(char* to, const char* from, std::size_t count) { std::memcpy(to, from, count); }

FileWriter::FileWriter(std::string path)
    : path_(std::move(path)), buffer_(std::make_unique_for_overwrite<char[]>(kBufferCapacity)) {}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void FileWriter::writeThroughBuffer(std::string_view bytes) {
  if (finished_) throw Failure(57, "write after close of " + path_, path_);
  flushBuffer();
  if (bytes.size() >= kBufferCapacity) {
    writeAll(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void FileWriter::writeOverlaidThroughBuffer(std::string_view row, std::size_t offset, std::string_view text) {
  if (!finished_ && row.size() <= kBufferCapacity) {
    flushBuffer();
    writeOverlaid(row, offset, text);
    return;
  }
  std::string whole(row);
  whole.replace(offset, text.size(), text);
  writeThroughBuffer(whole);
}

void FileWriter::writeLine(std::string_view bytes) {
  write(bytes);
  writeLineEnd();
}

void FileWriter::writeAll(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd_, data + done, size - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      RaiseErrno(wrote < 0 ? errno : ENOSPC, "cannot write " + path_, path_);
    }
  }
}

void FileWriter::flushBuffer() {
  const std::size_t size = used_;
  // Emptied first: after a failed write the bytes are not tried again.
  used_ = 0;
  writeAll(buffer_.get(), size);
}

void FileWriter::closeFile() {
  const int fd = fd_;
  fd_ = -1;
  // close() can report a delayed write error (NFS, quota); it counts.
  if (::close(fd) != 0 && errno != EINTR) RaiseErrno(errno, "cannot close " + path_, path_);
}

void FileWriter::finish() {
  if (finished_) return;
  finished_ = true;
  flushBuffer();
  closeFile();
}

// ---------------------------------------------------------------------------

AtomicFileWriter::AtomicFileWriter(const std::string& hostPath) : FileWriter(hostPath) {
  CheckUsablePath(hostPath);
  const std::string target = FollowLinks(hostPath);
  struct stat info {};
  switch (Classify(target, info)) {
    case Target::Directory:
      throw Failure(75, hostPath + " is a directory", hostPath);
    case Target::Device:
      // A device or pipe has no sibling to swap in: write it directly.
      fd_ = OpenInPlace(target, O_TRUNC);
      return;
    case Target::Regular:
    case Target::Missing:
      break;
  }
  const std::string directory = ParentDirectory(target);
  std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  std::string pattern = (directory == "." ? std::string() : directory + "/") + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    // The temporary lives beside the target: a missing directory shows here.
    RaiseOpenFailure(error, target, "cannot create");
  }
  tempPath_ = buffer.data();
  finalPath_ = target;
  const mode_t mode = Classify(target, info) == Target::Regular ? (info.st_mode & 07777) : NewFileMode();
  ::fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_ && !tempPath_.empty()) {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    ::unlink(tempPath_.c_str());
  }
}

void AtomicFileWriter::commit() {
  if (committed_) return;
  finish();
  if (!tempPath_.empty() && ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    RaiseErrno(errno, "cannot replace " + path_, path_);
  }
  committed_ = true;
}

// ---------------------------------------------------------------------------

AppendFileWriter::AppendFileWriter(const std::string& hostPath) : FileWriter(hostPath) {
  CheckUsablePath(hostPath);
  struct stat info {};
  switch (Classify(hostPath, info)) {
    case Target::Directory:
      throw Failure(75, hostPath + " is a directory", hostPath);
    case Target::Device:
      inPlaceDevice_ = true;
      fd_ = OpenInPlace(hostPath, O_APPEND);
      return;
    case Target::Regular:
      existed_ = true;
      previousLength_ = static_cast<long long>(info.st_size);
      fd_ = ::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      break;
    case Target::Missing:
      fd_ = ::open(hostPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      break;
  }
  if (fd_ < 0) RaiseOpenFailure(errno, hostPath, "cannot open");
}

AppendFileWriter::~AppendFileWriter() {
  if (committed_ || inPlaceDevice_) return;
  if (existed_) {
    // Cut back to the length it had, so that a failed addition leaves
    // nothing of itself behind.
    if (fd_ >= 0) {
      if (::ftruncate(fd_, static_cast<off_t>(previousLength_)) != 0) { /* nothing more to do */
      }
    } else if (::truncate(path_.c_str(), static_cast<off_t>(previousLength_)) != 0) {
      /* nothing more to do */
    }
  } else {
    ::unlink(path_.c_str());
  }
}

void AppendFileWriter::commit() {
  if (committed_) return;
  finish();
  committed_ = true;
}

void WriteWholeFile(const std::string& hostPath, std::string_view bytes) {
  AtomicFileWriter writer(hostPath);
  writer.write(bytes);
  writer.commit();
}
