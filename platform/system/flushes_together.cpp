#include "platform/system/flushes_together.h"

#include <linux/io_uring.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/system/unique_fd.h"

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

struct PageDeleter {
  void operator()(char* page) const { ::operator delete[](page, std::align_val_t(kPage)); }
};
using Page = std::unique_ptr<char[], PageDeleter>;
Page NewPage() {
  Page page(static_cast<char*>(::operator new[](kPage, std::align_val_t(kPage), std::nothrow)));
  if (page) std::memset(page.get(), 0, kPage);
  return page;
}

template <typename T>
std::atomic_ref<T> At(char* ring, unsigned offset) {
  return std::atomic_ref<T>(*reinterpret_cast<T*>(ring + offset));
}

// Flushes jobs[from, from + count) through one ring into `errors`; false
// where no ring could be had (nothing was flushed then).
bool SyncBatch(const std::vector<SyncJob>& jobs, std::size_t from, unsigned count, std::vector<int>& errors) {
  Page rings = NewPage();
  Page entries = NewPage();
  if (!rings || !entries) return false;
  io_uring_params params{};
  params.flags = kSetupNoMmap;
  params.sq_off.resv2 = reinterpret_cast<std::uintptr_t>(entries.get());  // user_addr
  params.cq_off.resv2 = reinterpret_cast<std::uintptr_t>(rings.get());    // user_addr
  const UniqueFd ring(static_cast<int>(::syscall(SYS_io_uring_setup, count, &params)));
  if (!ring) return false;
  char* base = rings.get();
  auto* sqes = reinterpret_cast<io_uring_sqe*>(entries.get());
  auto* array = reinterpret_cast<unsigned*>(base + params.sq_off.array);
  const unsigned mask = *reinterpret_cast<unsigned*>(base + params.sq_off.ring_mask);
  unsigned tail = At<unsigned>(base, params.sq_off.tail).load(std::memory_order_acquire);
  for (unsigned i = 0; i < count; ++i) {
    const SyncJob& job = jobs[from + i];
    io_uring_sqe& sqe = sqes[i];
    std::memset(&sqe, 0, sizeof sqe);
    sqe.opcode = IORING_OP_FSYNC;
    sqe.fd = job.fd;
    sqe.fsync_flags = job.folder ? 0 : IORING_FSYNC_DATASYNC;
    sqe.user_data = from + i;
    array[(tail + i) & mask] = i;
  }
  At<unsigned>(base, params.sq_off.tail).store(tail + count, std::memory_order_release);

  // One call hands them all over and waits for them all; a signal may cut
  // the wait short, and the rest is waited for again.
  unsigned toSubmit = count;
  unsigned done = 0;
  const auto* cqes = reinterpret_cast<const io_uring_cqe*>(base + params.cq_off.cqes);
  const unsigned cqMask = *reinterpret_cast<unsigned*>(base + params.cq_off.ring_mask);
  while (done < count) {
    const long entered = ::syscall(SYS_io_uring_enter, ring.get(), toSubmit, count - done, IORING_ENTER_GETEVENTS,
                                   nullptr, 0);
    if (entered < 0 && errno != EINTR) {
      // Cannot be waited for (should not happen): what is in flight ends
      // with the ring, and every one is flushed again in turn.
      for (unsigned i = 0; i < count; ++i) errors[from + i] = SyncOne(jobs[from + i]);
      return true;
    }
    if (entered > 0) toSubmit -= static_cast<unsigned>(entered) < toSubmit ? static_cast<unsigned>(entered) : toSubmit;
    unsigned head = At<unsigned>(base, params.cq_off.head).load(std::memory_order_relaxed);
    const unsigned completed = At<unsigned>(base, params.cq_off.tail).load(std::memory_order_acquire);
    for (; head != completed; ++head) {
      const io_uring_cqe& cqe = cqes[head & cqMask];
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
    const unsigned count = jobs.size() - from < kMostAtOnce ? static_cast<unsigned>(jobs.size() - from) : kMostAtOnce;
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
