#pragma once
// The signals a terminal program must notice: SIGINT, SIGTERM and SIGHUP end
// the run, SIGWINCH reports a resize. The handlers only record the signal and
// write one byte to a self-pipe, so that a wait in poll() wakes up; what the
// signal means is acted on by the wait, never inside a handler. SIGPIPE and
// SIGXFSZ are ignored, so that a write to a pipe without a reader or beyond
// the file size limit fails (EPIPE, EFBIG) like any other write.

namespace signal_events {

// Whether a resize is noticed: a program that draws nothing (a command
// line's generation) leaves SIGWINCH alone.
enum class Resize { Noticed, LeftAlone };

// Installs the handlers (once; later calls do nothing). Returns false when
// the self-pipe cannot be made.
bool Install(Resize resize = Resize::Noticed);
// Puts the previous handlers back and closes the pipe.
void Uninstall();
bool Installed();

// For a program's main, whose process ends when its command does: from now
// on Uninstall leaves the ending signals' handlers, the ignored SIGPIPE and
// SIGXFSZ and the self-pipe as they are, for the exit to let go, instead of
// putting each back just before it (what a keyboard signal's hold and the
// crash restore changed is still put back). Never for a caller that goes
// on.
void KeepUntilExit();

// The read end of the self-pipe for poll(); -1 when not installed.
int WakeFd();
// Empties the self-pipe after poll() reported it readable.
void DrainWake();

// The ending signal received so far (SIGINT, SIGTERM, SIGHUP), or 0.
int PendingTermination();
// True once after each resize signal.
bool TakeResize();

// While a child process owns the terminal, a keyboard interrupt or quit is
// meant for the child: the program ignores SIGINT and SIGQUIT until the
// matching Release. Nested holds are counted.
void HoldKeyboardSignals();
void ReleaseKeyboardSignals();

// Should the program crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) while
// the terminal is in raw mode, put back the line discipline the terminal fd
// has now, leave the alternate screen and show the cursor, then die of the
// signal as before. Disarmed by Uninstall.
void ArmCrashRestore(int terminalFd);
// Whether the terminal has the progressive keyboard protocol's flag pushed
// now: the crash restore pops it then.
void SetKeyboardProtocolPushed(bool pushed);

// For tests: forgets a recorded termination.
void ClearTermination();

}  // namespace signal_events
