/*
 * Answers who this process is and whether another may still run. Process id and effective user are
 * cached, and both getters first see to a fork handler that empties the caches in a child.
 */
#include "platform/process/process_identity.h"

#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

pid_t cachedPid = 0;
// A flag of its own, because 0 is a real user id (root) and cannot mark an empty cache.
bool userKnown = false;
uid_t cachedUser = 0;

void AskAgainInAChild() {
  // The static initialiser runs once, so repeated calls do not pile up fork handlers.
  static const bool registered = [] {
    // A forked child may have become another user before it writes.
    ::pthread_atfork(nullptr, nullptr, [] {
      cachedPid = 0;
      userKnown = false;
    });
    return true;
  }();
  (void)registered;
}

}  // namespace

// Signal 0 delivers nothing and only tests existence; EPERM still means the process is there.
bool ProcessMayLive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

pid_t OwnProcessId() {
  AskAgainInAChild();
  if (cachedPid == 0) cachedPid = ::getpid();
  return cachedPid;
}

uid_t OwnUserId() {
  AskAgainInAChild();
  if (!userKnown) {
    cachedUser = ::geteuid();
    userKnown = true;
  }
  return cachedUser;
}

std::string UserName(uid_t uid) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return found->pw_name;
  }
  return std::to_string(uid);
}
