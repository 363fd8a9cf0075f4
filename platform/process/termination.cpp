#include "platform/process/termination.h"

#include <poll.h>

#include <chrono>

#include "platform/process/program_exit.h"
#include "platform/process/signal_events.h"

namespace {

// Short enough that an ending signal takes effect well within a second even
// when its wake-up byte was taken by another wait.
constexpr int kCheckIntervalMs = 100;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Polls `fd` (when 0 or more) and the signal wake-up pipe for at most
// `timeoutMs`; true when `fd` is ready.
bool PollOnce(int fd, short events, int timeoutMs) {
  pollfd watched[2] = {{fd, events, 0}, {signal_events::WakeFd(), POLLIN, 0}};
  pollfd* first = fd >= 0 ? &watched[0] : &watched[1];
  const nfds_t count = static_cast<nfds_t>((fd >= 0 ? 1 : 0) + (watched[1].fd >= 0 ? 1 : 0));
  // With nothing to watch poll() simply sleeps for the timeout.
  const int ready = ::poll(first, count, timeoutMs);
  // The signals themselves are recorded in flags; the bytes only wake
  // waits. Left in the pipe they would make every later poll return at once.
  if (ready > 0 && watched[1].fd >= 0 && watched[1].revents != 0) signal_events::DrainWake();
  return ready > 0 && fd >= 0 && watched[0].revents != 0;
}

}  // namespace

void StopIfTerminationPending() {
  if (const int ending = signal_events::PendingTermination()) throw ProgramExit{128 + ending};
}

void WaitUntilReady(int fd, short events) {
  for (;;) {
    StopIfTerminationPending();
    if (PollOnce(fd, events, kCheckIntervalMs)) return;
  }
}

void SleepUnlessTerminated(int milliseconds) {
  const std::int64_t end = NowMs() + milliseconds;
  for (;;) {
    StopIfTerminationPending();
    const std::int64_t left = end - NowMs();
    if (left <= 0) return;
    PollOnce(-1, 0, static_cast<int>(left < kCheckIntervalMs ? left : kCheckIntervalMs));
  }
}
