#pragma once
// Noticing an ending signal (SIGINT, SIGTERM, SIGHUP) while the program is
// busy, not only while it waits for a key. Every file read and write, lock
// wait and timed wait of the platform layer checks it, so that a signal ends
// a generation within a fraction of a second: the check throws ProgramExit
// with 128 + the signal's number, the generation unwinds as on any failure
// (its temporary files are removed, the files it was replacing stay as they
// were) and RunOnTerminal restores the terminal.

// Throws ProgramExit{128 + signal} when an ending signal has arrived.
void StopIfTerminationPending();

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT) or reports an
// error or hang-up, however long that takes, while checking for an ending
// signal at least every tenth of a second.
void WaitUntilReady(int fd, short events);

// Sleeps for `milliseconds`, ending early with ProgramExit when an ending
// signal arrives.
void SleepUnlessTerminated(int milliseconds);
