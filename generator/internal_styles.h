#pragma once
// The fourteen built-in frame styles.

#include <string>

#include "generator/display_files.h"

inline constexpr int kInternalStyleCount = 14;

// The style list label of style 1..14 ("Block       -79" ...).
const std::string& InternalStyleLabel(int style);

// Writes a whole display with internal style 1..14: opens the files, writes
// every row, the footer rows, and closes; complete or nothing (a Failure
// leaves every display file, and the Comp. Paper phase, as before). For New
// the caller has already called CentreBbsName and SetTitleLines (or set
// titleNone); for both modes ComposeBanner(Internal) and ComposeFooter.
void WriteInternalDisplay(int style, WriteMode mode);
