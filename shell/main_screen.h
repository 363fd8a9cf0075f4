#pragma once
// placardo's main screen: the bar of six commands on rows 1-3, the colour
// panel, the description line on row 24 and the banner line on row 25.

// Cyan screen, the bar's title box, the blue rows 24 and 25 with "F1 = Help"
// and the bar labels. withTone plays the start-up chirp.
void drawMainScreen(bool withTone);

// The two title windows shown at every (re)start; a key removes them.
void showTitleWindows();

// The main loop; never returns. The program ends inside quitDialogue (by
// throwing ProgramExit); failures leave it as Failure exceptions.
[[noreturn]] void runMainMenu();

// The three help pages, on top of whatever is on the screen; bound to F1.
void showHelpPages();

// "Quit? (Y/N/Esc)": "Y" or "y" clears the screen in grey on black and ends
// the program with status 0 (throws ProgramExit); any other key returns with
// the question removed.
void quitDialogue();

// Explains how to come back, waits for Enter, blanks the screen and runs the
// command interpreter interactively; redraws the main screen afterwards.
void commandShell();
