/*
 * Advances the caller's start mark only when a range is submitted, so short ranges accumulate.
 */
#include "platform/files/writeback_start.h"

#include <fcntl.h>

void StartWriteback(int fd, long long& from, long long to, long long least) {
  if (to - from < least) return;
  ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
  from = to;
}
