#pragma once
// Which journal this process may act on. A journal names files to cut,
// copy over and rename, so one that anybody else could have written or
// put in place (a member of a shared folder's group, a hard link raced in
// under its name) would let that user choose what this process, often
// root, destroys. A journal is read only when it is a regular file with
// one link, owned by this process's user and writable by nobody else.

#include <sys/types.h>

#include <string>

struct stat;

// Why the journal whose status is `info` is left alone, in words that
// follow its name ("belongs to user nobody: left alone"); empty when it may
// be read.
std::string WhyJournalIsLeftAlone(const struct stat& info);

