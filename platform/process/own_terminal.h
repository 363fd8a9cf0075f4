#pragma once
// Which terminal is the program's own screen: the one its standard input,
// output or error is, or its controlling terminal. A display written there
// would garble the screen it is shown on, while another terminal (a serial
// line, another session's pseudo-terminal) is a device like any other.

// True when `fd` is a terminal and the same device as one of the program's
// own terminals, or /dev/tty, which stands for the controlling one.
bool IsOwnTerminal(int fd);
