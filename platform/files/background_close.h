#pragma once
// Closing descriptors whose last close takes a while (that of a large file
// that was replaced frees its blocks) on a thread of their own, so that
// the caller goes on: its name is gone already, the space follows. The
// thread is joined by the next hand-over, or as the program ends; none is
// left detached. A forked child has none of its parent's.

#include <memory>
#include <thread>
#include <vector>

#include "platform/process/unique_fd.h"

class BackgroundClose {
 public:
  static BackgroundClose& OfThisProcess();
  // Waits for the closing of the last hand-over.
  ~BackgroundClose();
  BackgroundClose(const BackgroundClose&) = delete;
  BackgroundClose& operator=(const BackgroundClose&) = delete;

  // Closes `descriptors` on the thread (after the last hand-over's), or
  // here when no thread is to be had.
  void close(std::vector<UniqueFd> descriptors);

 private:
  BackgroundClose();
  void join();

  std::unique_ptr<std::thread> thread_;
};
