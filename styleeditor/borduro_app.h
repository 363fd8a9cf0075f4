#pragma once
// The style editor from its title screen to its farewell line.

struct StyleDraft;

// Runs borduro on the installed backend and returns its exit status. The
// terminal entry and the headless tests both start it here. With an opened
// style, the draft starts as that style and the blackboard follows the
// title windows; the main menu comes after it as usual.
int runBorduro(const StyleDraft* opened = nullptr);
