#pragma once
// The display-file steps as single operations on the one display being
// written, for callers that drive a generation step by step. They wrap one
// DisplayFiles object; WriteInternalDisplay and WriteExternalDisplay do the
// same with their own object and are the simpler choice.
//
// Complete or nothing holds here too: until CloseDisplay has put the files
// in place, AbandonDisplay (called by the error trap, or by a new Open)
// leaves every display file as it was before the Open.

#include <optional>
#include <string>

#include "generator/display_files.h"

// Opens the bulletin text and creates the three display files (temporary
// siblings), then writes the clear-screen line and, unless titleNone, the
// title rows.
void OpenNewDisplay();
// Opens the bulletin text and the three display files for appending.
void OpenAddedDisplay();
// The display opened last; Failure(57) when none is open.
DisplayFiles& CurrentDisplay();
// The next line of the bulletin text, or nothing at its end.
std::optional<std::string> ReadTextLine();
// The footer rows and the final TEXT rule line.
void WriteFooterRows();
// Finishes the files and puts them in place; the display is closed.
void CloseDisplay();
// Drops the open display, if any, without putting anything in place.
void AbandonDisplay();
