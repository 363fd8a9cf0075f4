#include "platform/system/flushes_together.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

// The errno of one flush as the caller counts it.
int Counted(int error) { return error == EINVAL || error == EROFS ? 0 : error; }

int SyncOne(const SyncJob& job) {
  for (;;) {
    if ((job.folder ? ::fsync(job.fd) : ::fdatasync(job.fd)) == 0) return 0;
    if (errno != EINTR) return Counted(errno);
  }
}

}  // namespace

std::pair<int, int> SyncTogether(const std::vector<SyncJob>& jobs) {
  // One after the other for now: a ring closed at once may still have its
  // pages touched by the kernel as it goes, and one kept open is a
  // descriptor that outlives the set.
  std::vector<int> errors(jobs.size(), 0);
  for (std::size_t i = 0; i < jobs.size(); ++i) errors[i] = SyncOne(jobs[i]);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (errors[i] != 0) return {static_cast<int>(i), errors[i]};
  }
  return {-1, 0};
}
