/*
 * Moves byte ranges between open descriptors. CopyFileBytes lets the kernel do the work and hands
 * whatever is left to CopyByReading once the kernel refuses the pair. Every loop passes explicit
 * offsets, so the descriptors' own file positions neither matter nor move. The copies raise a
 * Failure, while PwriteAll and PreadAll return an error number for the caller to name.
 */
#include "platform/files/file_copy.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/process/failure.h"
#include "platform/process/termination.h"

namespace {

constexpr long long kPiece = 64LL * 1024 * 1024;
constexpr std::size_t kBufferSize = 1024 * 1024;

// Whether copy_file_range refused the pair of files (different file
// systems on old kernels, special files), so that plain copying must do it.
bool CopyNotOffered(int error) {
  // EBADF can also mean a descriptor that is really unusable; the fallback's own read or write
  // then meets the error and raises it.
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

long long CopyByReading(int from, off_t fromAt, int to, off_t toAt, long long length, const std::string& what,
                        Interruption interruption) {
  std::vector<char> buffer(kBufferSize);
  long long done = 0;
  while (done < length) {
    if (interruption == Interruption::Allowed) StopIfTerminationPending();
    const std::size_t wanted = static_cast<std::size_t>(
        length - done < static_cast<long long>(kBufferSize) ? length - done : kBufferSize);
    const ssize_t got = ::pread(from, buffer.data(), wanted, fromAt + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseErrno(errno, "cannot read " + what, what);
    // The file ended early, which is no error here: only the returned count tells the caller.
    if (got == 0) break;
    const int error = PwriteAll(to, buffer.data(), static_cast<std::size_t>(got), toAt + done);
    if (error != 0) RaiseErrno(error, "cannot write " + what, what);
    done += got;
  }
  return done;
}

}  // namespace

int PwriteAll(int to, const char* data, std::size_t size, long long offset, Interruption interruption) {
  std::size_t done = 0;
  while (done < size) {
    if (interruption == Interruption::Allowed) StopIfTerminationPending();
    const ssize_t put =
        ::pwrite(to, data + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, and trying again could loop forever.
    if (put <= 0) return put < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int PreadAll(int from, char* into, std::size_t size, long long offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(from, into + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return kEndedFirst;
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

long long CopyFileBytes(int from, long long fromOffset, int to, long long toOffset, long long length,
                        const std::string& what, Interruption interruption) {
  off_t fromAt = static_cast<off_t>(fromOffset);
  off_t toAt = static_cast<off_t>(toOffset);
  long long done = 0;
  while (done < length) {
    if (interruption == Interruption::Allowed) StopIfTerminationPending();
    const long long piece = length - done < kPiece ? length - done : kPiece;
    // The kernel advances fromAt and toAt by what it copied, so the fallback below starts exactly
    // where this stopped. A length of 100 MiB is asked for as 64 MiB, then 36 MiB, with a signal
    // check before each.
    const ssize_t copied = ::copy_file_range(from, &fromAt, to, &toAt, static_cast<std::size_t>(piece), 0);
    if (copied > 0) {
      done += copied;
      continue;
    }
    if (copied == 0) break;
    if (errno == EINTR) continue;
    if (!CopyNotOffered(errno)) RaiseErrno(errno, "cannot copy " + what, what);
    return done + CopyByReading(from, fromAt, to, toAt, length - done, what, interruption);
  }
  return done;
}
