#pragma once
// The style editor from its title screen to its farewell line.

// Runs borduro on the installed backend and returns its exit status. The
// terminal entry and the headless tests both start it here.
int runBorduro();
