#pragma once
// Starting the writeback of a file's new bytes to the disk as they are
// written (sync_file_range), so that the final flush finds little left and
// the disk works while the next bytes are made.

// Writeback to the disk is started after every this many bytes.
inline constexpr long long kWritebackChunk = 8LL * 1024 * 1024;

// Starts the writeback of `fd`'s bytes from `from` to `to` once there are
// at least `least` of them (only started, not waited for); `from` moves on
// to `to` then. Where it is not offered the final flush does it all.
void StartWriteback(int fd, long long& from, long long to, long long least = kWritebackChunk);
