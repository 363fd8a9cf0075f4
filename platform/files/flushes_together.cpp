#include "platform/files/flushes_together.h"

#include <linux/io_uring.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

// Rings in the caller's memory (Linux 6.5); older headers lack the name.
constexpr unsigned kSetupNoMmap = 1U << 14;
// The memory of one ring: a page, aligned to a page, as the kernel asks of
// rings it does not map itself.
constexpr std::size_t kPage = 4096;
constexpr unsigned kMostAtOnce = 16;

// The errno of one flush as the caller counts it.
int Counted(int error) { return error == EINVAL || error == EROFS ? 0 : error; }

int SyncOne(const SyncJob& job) {
  for (;;) {
    if ((job.folder ? ::fsync(job.fd) : ::fdatasync(job.fd)) == 0) return 0;
    if (errno != EINTR) return Counted(errno);
  }
}

// One ring for the process, made at its first batch and kept to its end:
// the kernel may still touch a closed ring's memory while it takes it
// down, so neither the ring nor its pages are ever given back. A forked
// child makes its own (its copy of the pages is not the ones the kernel
// holds).
struct Ring {
  alignas(kPage) char rings[kPage];
  alignas(kPage) char entries[kPage];
  io_uring_params params{};
  int fd = -1;
  bool failed = false;
  std::mutex mutex;
};
Ring& TheRing() {
  static Ring* ring = [] {
    Ring* made = new Ring;  // never freed: see above
    ::pthread_atfork(nullptr, nullptr, [] {
      TheRing().fd = -1;
      TheRing().failed = false;
    });
    return made;
  }();
  return *ring;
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
  if (the.fd < 0) {
    std::memset(the.rings, 0, kPage);
    std::memset(the.entries, 0, kPage);
    the.params = io_uring_params{};
    the.params.flags = kSetupNoMmap;
    the.params.sq_off.resv2 = reinterpret_cast<std::uintptr_t>(the.entries);  // user_addr
    the.params.cq_off.resv2 = reinterpret_cast<std::uintptr_t>(the.rings);    // user_addr
    the.fd = static_cast<int>(::syscall(SYS_io_uring_setup, kMostAtOnce, &the.params));
    if (the.fd < 0) {
      the.failed = true;
      return false;
    }
  }
  const io_uring_params& params = the.params;
  char* base = the.rings;
  auto* sqes = reinterpret_cast<io_uring_sqe*>(the.entries);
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
  const auto* cqes = reinterpret_cast<const io_uring_cqe*>(base + params.cq_off.cqes);
  const unsigned cqMask = *reinterpret_cast<unsigned*>(base + params.cq_off.ring_mask);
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
    unsigned head = At<unsigned>(base, params.cq_off.head).load(std::memory_order_relaxed);
    const unsigned completed = At<unsigned>(base, params.cq_off.tail).load(std::memory_order_acquire);
    for (; head != completed; ++head) {
      const io_uring_cqe& cqe = cqes[head & cqMask];
      if (cqe.user_data < from || cqe.user_data >= from + count) continue;  // not of this batch
      errors[static_cast<std::size_t>(cqe.user_data)] = cqe.res < 0 ? Counted(-cqe.res) : 0;
      ++done;
    }
    At<unsigned>(base, params.cq_off.head).store(head, std::memory_order_release);
  }
  return true;
}

}  // namespace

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
