// File systems this machine does not have, made in a test's child process
// by a seccomp filter that refuses one kind of system call with the error
// such a file system gives. For a child only: a filter cannot be taken off.
#pragma once

// Locks of every kind fail with ENOLCK, as on NFS without its lock daemon.
bool WithoutLocks();

// A rename that swaps two names (RENAME_EXCHANGE) fails with EINVAL, as on
// NFS, CIFS and many FUSE file systems.
bool WithoutRenameExchange();
