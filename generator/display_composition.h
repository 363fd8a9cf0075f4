#pragma once
// The pieces of a display that are made from the settings before any file
// is written: the 79-column banner and footer, the centred BBS name and the
// three title lines. Plain functions of their arguments, so that every
// caller (the Generate screens, a command line, a test) composes the same.

#include <string>

#include "platform/process/failure.h"

enum class BannerDecoration { Internal, External };

// The failure number of a banner too long to be centred: 5, "illegal
// function call", the operation cannot be carried out with that argument.
inline constexpr int kBannerTooLongFailure = kIllegalFunctionCall;

// The banner's 79-column centred form: D = " ««- " banner " -»» " (internal)
// or five blanks, banner, five blanks (external); n = (80 - |D|)/2 rounded
// half to even; n blanks, D, blanks up to 79. A D longer than 74 raises
// Failure(kBannerTooLongFailure).
std::string ComposeBanner(const std::string& banner, BannerDecoration decoration);
// True when a footer row is written: the footer is neither empty nor a
// single blank.
bool HasFooter(const std::string& footer);
// A footer with a row of its own in its 79-column centred form of
// " [ " footer " ] "; any other footer as it is.
std::string ComposeFooter(const std::string& footer);
// The name padded with blanks on both ends to 45 characters, or cut to 45.
std::string CentreBbsName(const std::string& name);

// The three rows of the title box of a new display.
struct TitleLines {
  std::string top;  // all three empty until a title frame is chosen
  std::string middle;
  std::string bottom;
};

// Sets the lines to title frame 1 (Flare) .. 6 (Arrowhead) around a name
// centred by CentreBbsName. Any other number is taken as 5 (Shade).
void SetTitleLines(TitleLines& lines, int frame, const std::string& centredName);
