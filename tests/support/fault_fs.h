#pragma once
// The tests' FUSE file system (tests/faultfs) mounted over a folder for one
// test: everything passes through to a backing folder, and the test can
// have chosen calls fail (EIO, ENOSPC ...) or stall, or mount it without
// name swaps or without locks. Where FUSE, the program or the right to
// mount is missing, mounted() is false and reason() says why: the test
// skips.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class FaultFs {
 public:
  struct Options {
    bool noExchange = false;  // a rename that swaps two names fails (EINVAL)
    bool noLocks = false;     // every lock fails (ENOLCK)
  };
  // Mounts `backing` (a folder) at `mountPoint` (an empty folder), and
  // returns once the mount is there.
  FaultFs(const std::filesystem::path& backing, const std::filesystem::path& mountPoint, Options options);
  // Unmounts it; every call stalled is let go first.
  ~FaultFs();
  FaultFs(const FaultFs&) = delete;
  FaultFs& operator=(const FaultFs&) = delete;

  bool mounted() const { return pid_ > 0; }
  const std::string& reason() const { return reason_; }

  // Every later OP on a path that holds `part` fails with `error` (a name:
  // "EIO"); returns once that is in force.
  void fail(const std::string& op, const std::string& error, const std::string& part = "");
  // The next OP on a path holding `part` waits until letGo().
  void stall(const std::string& op, const std::string& part = "");
  // Waits until a call stalls (at most `limitMs`); its "OP PATH", or "" when
  // none did.
  std::string stalled(int limitMs);
  void letGo();
  // No more failures or stalls.
  void clear();

 private:
  void command(const std::string& line);
  // The next line the file system writes, waited for at most `limitMs`.
  std::string nextLine(int limitMs);

  std::filesystem::path mountPoint_;
  pid_t pid_ = -1;
  int commands_ = -1;
  int answers_ = -1;
  std::string pending_;
  std::vector<std::string> stalls_;  // told while a command was answered
  std::string reason_;
};
