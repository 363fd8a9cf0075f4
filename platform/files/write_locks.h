#pragma once
// Advisory write locks that keep writers apart: open file description locks
// (F_OFD_SETLK) on the whole file. Only a descriptor open for writing can
// take one, and writers wait only for a write lock: a user who may merely
// read a file (and so can take no more than a read lock on it) never holds
// up its writers. Such a lock belongs to the open file, not to the process,
// so that closing another descriptor of the same file gives nothing up. On
// a file system without locks (some network file systems), or where only
// readers hold the file, the writer goes on without the lock.

#include <functional>
#include <string>

// Told once when a wait has lasted a second: what is waited for, in words
// such as "another writer (placardo, process 4711)".
using WaitNotice = std::function<void(const std::string& waitingFor)>;

enum class LockAttempt {
  Taken,          // now held through `fd`
  HeldByWriter,   // another open file holds a write lock on it
  HeldByReaders,  // only read locks stand in the way: no writer of ours
  NoLocks,        // the file system offers none
};
// Takes the write lock on `fd` (open for writing) if nobody holds one.
LockAttempt AttemptWriteLock(int fd);
// The same, true unless another writer holds the lock.
bool TryWriteLock(int fd);

// Takes the write lock on `fd`, waiting as long as another holds it, and
// checking for an ending signal meanwhile (termination.h). After a second
// of waiting `notice` (when set) is told once, with `holder()` naming what
// holds the lock. True when it had to wait.
bool WaitForWriteLock(int fd, const WaitNotice& notice, const std::function<std::string()>& holder);
// The same wait for whatever `free()` tells (asked again every 20 ms).
bool WaitUntil(const std::function<bool()>& free, const WaitNotice& notice,
               const std::function<std::string()>& holder);
