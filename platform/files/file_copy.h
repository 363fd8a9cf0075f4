#pragma once
// Copying bytes between open files: with copy_file_range, which on file
// systems that share blocks (btrfs, XFS, NFS 4.2) costs no copying at all,
// and with plain reads and writes where the kernel cannot do it. Long copies
// check for an ending signal between pieces, except a copy that undoes a
// write: the signal that asked for the undo must not cut it short. Also the
// one loop that writes a buffer whole at an offset, and the one that reads
// one.

#include <cstddef>
#include <string>

// Copies `length` bytes from `from` at `fromOffset` to `to` at `toOffset`;
// stops early at the end of `from`. Returns the number of bytes copied.
// Errors raise the Failure for their errno; `what` names the copy.
enum class Interruption { Allowed, Never };
long long CopyFileBytes(int from, long long fromOffset, int to, long long toOffset, long long length,
                        const std::string& what, Interruption interruption = Interruption::Allowed);

// Writes all `size` bytes of `data` to `to` at `offset`, again after a
// short write or EINTR, checking for an ending signal before each write
// where `interruption` allows it. 0, or the errno of the write that failed
// (ENOSPC for one that wrote nothing).
int PwriteAll(int to, const char* data, std::size_t size, long long offset,
              Interruption interruption = Interruption::Never);

// Reads `size` bytes of `from` at `offset` into `into`, again after a short
// read or EINTR. 0, the errno of the read that failed, or kEndedFirst where
// the file ends before all are read.
inline constexpr int kEndedFirst = -1;
int PreadAll(int from, char* into, std::size_t size, long long offset);
