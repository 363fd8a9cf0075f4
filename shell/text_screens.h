#pragma once
// The words of a display: banner and footer entry (PLACARDO.CFN) and the
// "Bulletin" command that runs the operator's editor on the bulletin text.

// A new banner; it may not be empty nor begin with a blank (a 3-second
// message says so and the entry starts again). Writes PLACARDO.CFN.
void bannerScreen();
// A new footer; empty or a single blank means no footer. Writes PLACARDO.CFN.
void footerScreen();
// Asks for the bulletin text's path, runs the editor command on it through
// the command interpreter and offers to generate at once. An interpreter or
// editor that cannot be started raises a Failure; so does an empty editor
// command, before anything is run.
void bulletinCommand();
