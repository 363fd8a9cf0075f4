#pragma once
// Reading a style file back into a draft, so that an existing style can be
// opened for modification. The file must be one the editor could have
// written: saving the draft unchanged gives the same bytes again.

#include <stdexcept>
#include <string>
#include <string_view>

#include "styleeditor/style_draft.h"

// A file that is not a style the editor can open; what() says why, for the
// user ("line 3, the left side of frame 1: ...").
class NotAStyleFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The draft that the bytes of a style file describe: the frame count, the
// eight characters of every frame (as the decimal numbers the entry fields
// take), every element's colour and the text colour. The name is left
// empty; frames past the count are empty. Lines may end in CR LF or LF.
// Throws NotAStyleFile.
StyleDraft StyleDraftFromBytes(std::string_view bytes);

// Opens a style named on the command line: "NAME" or "NAME.STY" (any case),
// a path allowed, resolved like an operator's path. The draft is named after
// the file, upper case. Throws Failure when the file cannot be read and
// NotAStyleFile when it is no style.
StyleDraft OpenStyleFile(const std::string& written);

// The host path OpenStyleFile reads for `written` (".STY" added when
// missing).
std::string StyleFilePath(const std::string& written);
