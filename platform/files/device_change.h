#pragma once
// A device or pipe (/dev/null, /dev/full, a FIFO, /dev/stdout, a terminal
// other than the program's own), or standard output: written directly as
// the bytes come. There is nothing to keep on the disk, nothing to take
// back, and no journal entry.

#include <memory>
#include <string>
#include <utility>

#include "platform/files/file_change.h"

class DeviceChange final : public FileChange {
 public:
  // `target` (the device `path` leads to) opened for writing, O_APPEND or
  // O_TRUNC as `flags` say. Failure(75) for the program's own terminal.
  static std::unique_ptr<DeviceChange> Open(const std::string& path, const std::string& target, int flags);
  // Standard output (its path in messages is "-"), on a descriptor of its
  // own. Failure(75) when it is the program's own terminal.
  static std::unique_ptr<DeviceChange> StandardOutput();

  bool streamed() const override { return true; }
  std::optional<SyncJob> dataFlush() const override { return std::nullopt; }
  std::optional<JournalEntry> entry() const override { return std::nullopt; }
  bool discard() noexcept override { return true; }

 private:
  DeviceChange(std::string path, std::string target) : FileChange(std::move(path), std::move(target)) {}
  void refuseOwnTerminal();
};
