#pragma once
// Flushing several descriptors to the disk at the same time, so that one
// commit of the file system covers them all and the waits overlap: the
// files of a set, and the folder that holds their journal's name.
//
// For now they are flushed one after the other on the caller's thread;
// the callers already hand over everything that may be flushed at one
// point (the files of a set with the folder of their journal's name).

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
