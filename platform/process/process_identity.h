#pragma once
// Who this process is, as the writers of files need to know it: its id for
// the names and the journal it leaves, its effective user for whose files
// and links it may trust, and a user's name for the words that tell of
// someone else's file.

#include <sys/types.h>

#include <string>

// This process's id, looked up once (and again in a forked child).
pid_t OwnProcessId();
// Whether process `pid` (above 0) may still run here: it does, or it is
// another user's, which cannot be told apart. Where the file system has no
// locks, a writer's pid is all there is to go by.
bool ProcessMayLive(pid_t pid);
// This process's effective user, the same.
uid_t OwnUserId();

// The name of user `uid` ("nobody"), or its number where it has none.
std::string UserName(uid_t uid);
