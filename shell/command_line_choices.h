#pragma once
// The frame style and title frame a command line names, read the way an
// operator would write them.

#include <string>
#include <string_view>

// A style for one generation: an internal style 1..14, a style file, or a
// name to look up in the external-style list.
struct StyleChoice {
  int internal = 0;        // 1..14; 0 when a style file is named
  std::string styleFile;   // the path as written, ending in ".STY" (any case)
  std::string listedName;  // else a name as the list holds it, without ".STY"
};

// "3"; the letters and digits of an internal style's list label, any case,
// everything else ignored ("comp-paper", "CompPaper", "Thick/Thin", with or
// without the width, "block79"); a name ending in ".STY"; or any other name
// a slot of the list could hold (at most 8 characters, no folder, no ".",
// not a number), to be found there (ListedStyleFile). Throws UsageError
// for anything else.
StyleChoice ParseStyleChoice(std::string_view written);

// The title frame: "1".."6" or flare, single, double, thick, shade,
// arrowhead (any case, "box" may follow: "Flare Box"), 0 for "none".
// Throws UsageError for anything else.
int ParseTitleChoice(std::string_view written);

// The title frame's name for messages and help ("flare" .. "arrowhead",
// "none").
std::string_view TitleChoiceName(int title);

// The refusal of a --style name that the external-style list does not
// hold either: "unknown style 'glow' (a number 1-14, ...)".
std::string UnlistedStyleMessage(std::string_view written);
