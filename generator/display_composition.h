#pragma once
// Composition of the banner, footer, centred BBS name and title lines. They
// change TheSettings() (banner, footer, bbsName) and TheGenerationState()
// (title lines) in memory only.

#include <cstddef>
#include <string>
#include <string_view>

enum class BannerDecoration { Internal, External };

// The failure number of a banner too long to be centred: 5, "illegal
// function call", the operation cannot be carried out with that argument.
inline constexpr int kBannerTooLongFailure = 5;

// Replaces banner by its 79-column centred form: D = " ««- " banner " -»» "
// (internal) or five blanks, banner, five blanks (external); n = (80 - |D|)/2
// rounded half to even; n blanks, D, blanks up to 79. A D longer than 74
// raises Failure(kBannerTooLongFailure) and leaves banner unchanged.
void ComposeBanner(BannerDecoration decoration);
// Replaces a footer that is neither empty nor a single blank by its
// 79-column centred form of " [ " footer " ] ".
void ComposeFooter();
// Pads bbsName with blanks on both ends to 45 characters, or cuts it to 45.
void CentreBbsName();
// Title frame 1 (Flare) .. 6 (Arrowhead) from the centred bbsName. Any other
// number is taken as 5 (Shade).
void SetTitleLines(int choice);

// The line padded with blanks or cut to exactly `width` characters.
std::string FitLine(std::string_view line, std::size_t width);
// True when a footer row is written: footer compares greater than " ".
bool HasFooter();
