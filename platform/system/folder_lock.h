#pragma once
// Advisory locks that keep two writers of the same files apart: two
// generations into the same display files (a cron job and the operator),
// two programs saving the same settings file. The lock is taken on the
// folder that holds the files, not on the files: a file replaced by rename
// is a new file, and a lock on the old one would protect nothing. The
// second writer waits until the first is done (checking for an ending
// signal meanwhile), then goes on.
//
// Within one process the locks are counted: a writer that locks a folder its
// caller holds already goes on at once. Where the file system has no locks
// (some network file systems) the writer goes on without one.

#include <string>
#include <vector>

class FolderLocks {
 public:
  // Locks the folders of the given files (their parent directories), in an
  // order that is the same for every process, so that two writers of
  // overlapping sets cannot wait for each other. Missing folders are passed
  // over (the writer reports them).
  explicit FolderLocks(const std::vector<std::string>& filePaths);
  ~FolderLocks();
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

 private:
  void release();
  std::vector<std::pair<unsigned long long, unsigned long long>> held_;  // device, inode
};
