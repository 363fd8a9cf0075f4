#pragma once
// The values `placardo config` takes and lists, each one its settings file
// can hold and give back the same, so that a listing fed back line by line
// as options restores every file byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

// What a colour option takes besides the names of the pickers: the
// setting's first-run colour, with the very bytes the first run writes
// (they leave out the "0;" that every pick writes, so no name gives them).
inline constexpr std::string_view kFirstRunColour = "default";

// A text of the command line as code page 437 (Linux terminals type UTF-8):
// UTF-8 beyond ASCII decoded, other bytes as they stand. Throws UsageError
// naming the option for a character that code page 437 has no glyph for,
// which the file would hold as a '?'.
std::string Cp437Value(std::string_view written, std::string_view option);

// A style name of the list in PLSTYLE.CFG: throws UsageError for a '"',
// which would end its quoted field there.
void RefuseQuoteInStyleName(std::string_view name, std::string_view option);

// The colour that a colour option's value names: a pick of the pickers by
// its name ("yellow bold on blue"), or kFirstRunColour for the first-run
// colour of the `colour`-th setting (ColoursInOrder). UsageError naming
// the option for anything else.
ColourSetting ColourValue(std::string_view written, std::size_t colour, std::string_view option);

// How config lists a stored colour: the value that gives it back (a pick's
// name, or kFirstRunColour), and a comment on how it looks where the value
// alone does not say it (the first-run colour's name and sequence), or on
// why no value can give it back (a sequence typed by hand into the file).
struct ListedColour {
  std::optional<std::string> value;  // none: nothing config takes gives it
  std::string comment;               // empty, or the words after "# "
};
ListedColour ListColour(const ColourSetting& stored, std::size_t colour);
