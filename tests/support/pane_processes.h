#pragma once
// What the processes on a tmux pane's terminal are doing, read from /proc:
// the signs by which the end-to-end driver knows that a program has taken
// its keys and waits for the next one.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The processes of the foreground process group of the terminal whose
// session `leader` leads (the pane's first process); empty when it is gone.
std::vector<int> ForegroundProcesses(int leader);

// Whether process `pid` waits for something only another process or a
// person can give: input (read, poll or select with no deadline), a child,
// a signal; or is stopped or gone. A process that runs, or sleeps for a
// while (a timed wait, a poll with a deadline), has more to do. Where the
// system call cannot be read, a sleeping process counts as waiting.
bool WaitsWithoutDeadline(int pid);

// The read calls the processes have made so far, summed (/proc/PID/io);
// -1 where none of them can be read.
long long ReadCalls(const std::vector<int>& pids);

// The bytes typed on the terminal `tty` that no process has read yet.
int UnreadInput(const std::filesystem::path& tty);

// The command name of process `pid` ("sleep"), empty when it is gone.
std::string CommandName(int pid);

}  // namespace e2e
