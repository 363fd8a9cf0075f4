#include "platform/files/held_journals.h"

#include <pthread.h>

HeldJournals::HeldJournals() {
  // The record lives as long as the process: the handler may always reach it.
  ::pthread_atfork(nullptr, nullptr, [] { OfThisProcess().reset(); });
}

HeldJournals& HeldJournals::OfThisProcess() {
  static HeldJournals held;
  return held;
}
