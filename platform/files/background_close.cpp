#include "platform/files/background_close.h"

#include <pthread.h>
#include <signal.h>

#include <new>
#include <system_error>
#include <utility>

BackgroundClose::BackgroundClose() {
  // A forked child's copy names a thread that is not there: it is let go
  // unjoined, and never freed.
  ::pthread_atfork(nullptr, nullptr, [] { (void)OfThisProcess().thread_.release(); });
}

BackgroundClose& BackgroundClose::OfThisProcess() {
  static BackgroundClose closing;
  return closing;
}

BackgroundClose::~BackgroundClose() { join(); }

void BackgroundClose::join() {
  if (thread_ && thread_->joinable()) thread_->join();
  thread_.reset();
}

void BackgroundClose::close(std::vector<UniqueFd> descriptors) {
  join();
  // Started with every signal blocked, which the thread keeps: an ending
  // signal goes to the main thread, whose blocked write it must interrupt.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    thread_ = std::make_unique<std::thread>([old = std::move(descriptors)]() mutable { old.clear(); });
  } catch (const std::system_error&) {
    // No thread to be had: they close here, as the vector goes.
  } catch (const std::bad_alloc&) {
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
