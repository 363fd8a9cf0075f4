#pragma once
// Flushing several descriptors to the disk at the same time, so that one
// commit of the file system covers them all and the waits overlap: the
// files of a set, and the folder that holds their journal's name.
//
// The flushes are handed to the kernel as one batch (io_uring fsync
// requests, which the kernel runs on its own workers side by side) and
// waited for together: no thread of this process, and for a set of three
// files and a folder no more system calls than flushing one by one. The
// process makes one ring at its first batch and keeps it to its end, in
// the kernel's own pages mapped into the process, so that no memory of the
// program is ever lent to the kernel and no ring is taken down while the
// program runs. Where the kernel offers no ring (io_uring disabled or
// filtered), the descriptors are flushed one after the other instead, with
// the same outcome.

#include <utility>
#include <vector>

// A descriptor to flush to the disk: a folder (its entries, fsync) or a
// file (its data, fdatasync).
struct SyncJob {
  int fd = -1;
  bool folder = false;
};

// Flushes every descriptor of `jobs` and waits for all of them. The index
// and errno of the first that failed, or {-1, 0}. A descriptor that cannot
// be flushed at all (EINVAL) or lies on a read-only mount (EROFS) counts as
// flushed; an interrupted flush is repeated.
std::pair<int, int> SyncTogether(const std::vector<SyncJob>& jobs);

// Flushes the one descriptor of `job` as SyncTogether does each: its errno,
// or 0 where it is flushed (or cannot be, as above).
int SyncOne(const SyncJob& job);
