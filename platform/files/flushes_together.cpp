#include "platform/files/flushes_together.h"

#include <linux/io_uring.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

constexpr unsigned kMostAtOnce = 16;

// The errno of one flush as the caller counts it.
int Counted(int error) { return error == EINVAL || error == EROFS ? 0 : error; }


// One ring for the process, made at its first batch and kept to its end.
// Its rings and entries are the kernel's own pages, mapped into the
// process (as every io_uring user maps them): nothing of the program's
// heap is ever lent to the kernel. A forked child makes its own ring: the
// mappings it inherits are its parent's.
struct Ring {
  io_uring_params params{};
  char* submissions = nullptr;  // the submission ring's head, tail, mask and array
  char* completions = nullptr;  // the completion ring's head, tail, mask and entries
  io_uring_sqe* entries = nullptr;
  int fd = -1;
  bool failed = false;
  std::mutex mutex;
};
Ring& TheRing() {
  static Ring ring;
  static const bool forkHandled = [] {
    ::pthread_atfork(nullptr, nullptr, [] {
      Ring& inChild = TheRing();
      inChild.fd = -1;
      inChild.failed = false;
      inChild.submissions = inChild.completions = nullptr;
      inChild.entries = nullptr;
    });
    return true;
  }();
  (void)forkHandled;
  return ring;
}

// A part of the ring's file mapped shared, or nullptr.
char* MapRing(int fd, std::size_t length, off_t offset) {
  void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, offset);
  return mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
}

// Sets up the ring of `the`; false where the kernel offers none (no
// io_uring, or one refused to this process).
bool SetUp(Ring& the) {
  the.params = io_uring_params{};
  const int fd = static_cast<int>(::syscall(SYS_io_uring_setup, kMostAtOnce, &the.params));
  if (fd < 0) return false;
  const io_uring_params& params = the.params;
  std::size_t submissionBytes = params.sq_off.array + params.sq_entries * sizeof(unsigned);
  std::size_t completionBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
  const bool oneMapping = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
  if (oneMapping) submissionBytes = completionBytes = std::max(submissionBytes, completionBytes);
  char* submissions = MapRing(fd, submissionBytes, IORING_OFF_SQ_RING);
  char* completions = oneMapping || submissions == nullptr
                          ? submissions
                          : MapRing(fd, completionBytes, IORING_OFF_CQ_RING);
  char* entries = completions == nullptr
                      ? nullptr
                      : MapRing(fd, params.sq_entries * sizeof(io_uring_sqe), IORING_OFF_SQES);
  if (entries == nullptr) {
    // Closing the ring's file takes down whatever was mapped with it once
    // the mappings go; they are few bytes, and kept rather than tracked.
    ::close(fd);
    return false;
  }
  the.submissions = submissions;
  the.completions = completions;
  the.entries = reinterpret_cast<io_uring_sqe*>(entries);
  the.fd = fd;
  return true;
}

template <typename T>
std::atomic_ref<T> At(char* ring, unsigned offset) {
  return std::atomic_ref<T>(*reinterpret_cast<T*>(ring + offset));
}

// Flushes jobs[from, from + count) through one ring into `errors`; false
// where no ring could be had (nothing was flushed then).
bool SyncBatch(const std::vector<SyncJob>& jobs, std::size_t from, unsigned count, std::vector<int>& errors) {
  Ring& the = TheRing();
  const std::lock_guard<std::mutex> hold(the.mutex);
  if (the.failed) return false;
  if (the.fd < 0 && !SetUp(the)) {
    the.failed = true;
    return false;
  }
  const io_uring_params& params = the.params;
  char* const base = the.submissions;
  io_uring_sqe* const sqes = the.entries;
  auto* array = reinterpret_cast<unsigned*>(base + params.sq_off.array);
  const unsigned mask = *reinterpret_cast<unsigned*>(base + params.sq_off.ring_mask);
  unsigned tail = At<unsigned>(base, params.sq_off.tail).load(std::memory_order_acquire);
  for (unsigned i = 0; i < count; ++i) {
    const SyncJob& job = jobs[from + i];
    io_uring_sqe& sqe = sqes[(tail + i) & mask];
    std::memset(&sqe, 0, sizeof sqe);
    sqe.opcode = IORING_OP_FSYNC;
    sqe.fd = job.fd;
    sqe.fsync_flags = job.folder ? 0 : IORING_FSYNC_DATASYNC;
    sqe.user_data = from + i;
    array[(tail + i) & mask] = (tail + i) & mask;
  }
  At<unsigned>(base, params.sq_off.tail).store(tail + count, std::memory_order_release);

  // One call hands them all over and waits for them all; a signal may cut
  // the wait short, and the rest is waited for again.
  unsigned toSubmit = count;
  unsigned done = 0;
  char* const completed_ring = the.completions;
  const auto* cqes = reinterpret_cast<const io_uring_cqe*>(completed_ring + params.cq_off.cqes);
  const unsigned cqMask = *reinterpret_cast<unsigned*>(completed_ring + params.cq_off.ring_mask);
  while (done < count) {
    const long entered =
        ::syscall(SYS_io_uring_enter, the.fd, toSubmit, count - done, IORING_ENTER_GETEVENTS, nullptr, 0);
    if (entered < 0 && errno != EINTR) {
      // Cannot be waited for (should not happen): the ring is not used
      // again (what is in flight may still complete into it), and every
      // one is flushed again in turn.
      the.failed = true;
      for (unsigned i = 0; i < count; ++i) errors[from + i] = SyncOne(jobs[from + i]);
      return true;
    }
    if (entered > 0)
      toSubmit -= static_cast<unsigned>(entered) < toSubmit ? static_cast<unsigned>(entered) : toSubmit;
    unsigned head = At<unsigned>(completed_ring, params.cq_off.head).load(std::memory_order_relaxed);
    const unsigned completed = At<unsigned>(completed_ring, params.cq_off.tail).load(std::memory_order_acquire);
    for (; head != completed; ++head) {
      const io_uring_cqe& cqe = cqes[head & cqMask];
      if (cqe.user_data < from || cqe.user_data >= from + count) continue;  // not of this batch
      errors[static_cast<std::size_t>(cqe.user_data)] = cqe.res < 0 ? Counted(-cqe.res) : 0;
      ++done;
    }
    At<unsigned>(completed_ring, params.cq_off.head).store(head, std::memory_order_release);
  }
  return true;
}

}  // namespace

int SyncOne(const SyncJob& job) {
  for (;;) {
    if ((job.folder ? ::fsync(job.fd) : ::fdatasync(job.fd)) == 0) return 0;
    if (errno != EINTR) return Counted(errno);
  }
}

std::pair<int, int> SyncTogether(const std::vector<SyncJob>& jobs) {
  std::vector<int> errors(jobs.size(), 0);
  std::size_t from = 0;
  while (jobs.size() - from > 1) {
    const unsigned count =
        jobs.size() - from < kMostAtOnce ? static_cast<unsigned>(jobs.size() - from) : kMostAtOnce;
    if (!SyncBatch(jobs, from, count, errors)) break;
    from += count;
  }
  // What no ring took: one after the other.
  for (std::size_t i = from; i < jobs.size(); ++i) errors[i] = SyncOne(jobs[i]);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (errors[i] != 0) return {static_cast<int>(i), errors[i]};
  }
  return {-1, 0};
}
