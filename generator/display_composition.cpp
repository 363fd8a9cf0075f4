#include "generator/display_composition.h"

#include "platform/process/failure.h"

namespace {

constexpr std::size_t kDisplayWidth = 79;
constexpr std::size_t kNameWidth = 45;
constexpr std::size_t kLongestCentredText = 74;

// n = (80 - length) / 2 rounded to the nearest integer, a half going to the
// even neighbour: 24.5 gives 24, 25.5 gives 26.
long CentringOffset(std::size_t length) {
  const long twice = 80L - static_cast<long>(length);  // 2n before rounding
  long n = twice / 2;
  if (twice % 2 != 0) {
    // twice is odd: the exact value lies halfway between floor and floor + 1.
    const long below = twice < 0 ? n - 1 : n;
    n = below % 2 == 0 ? below : below + 1;
  }
  return n;
}

std::string Centred(const std::string& decorated, long n) {
  std::string row(static_cast<std::size_t>(n), ' ');
  row += decorated;
  if (row.size() > kDisplayWidth) row.resize(kDisplayWidth);
  row.append(kDisplayWidth - row.size(), ' ');
  return row;
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// The three lines of title frame 1..6 (5 for any other number).
TitleLines TitleFrameLinesOf(int frame, const std::string& centredName) {
  // Built by appending (no "literal" + temporary): GCC 12 at -O3 warns
  // falsely about the overlap of that form.
  const auto bar = [](char left, char fill, char right) {
    std::string line(1, left);
    line.append(77, fill);
    line += right;
    return line;
  };
  const auto middle = [&centredName](char left, char fill, std::size_t fillCount, char right) {
    std::string line(1, left);
    line.append(fillCount, fill);
    line.append(16 - fillCount, ' ');
    line += centredName;
    line.append(16 - fillCount, ' ');
    line.append(fillCount, fill);
    line += right;
    return line;
  };
  switch (frame) {
    case 1:  // Flare: shade runs of 15, one blank each side of the name
      return {bar('\xDA', '\xC4', '\xBF'), middle('\xB3', '\xB0', 15, '\xB3'), bar('\xC0', '\xC4', '\xD9')};
    case 2:  // Single
      return {bar('\xDA', '\xC4', '\xBF'), middle('\xB3', ' ', 0, '\xB3'), bar('\xC0', '\xC4', '\xD9')};
    case 3:  // Double
      return {bar('\xC9', '\xCD', '\xBB'), middle('\xBA', ' ', 0, '\xBA'), bar('\xC8', '\xCD', '\xBC')};
    case 4:  // Thick
      return {bar('\xDB', '\xDF', '\xDB'), middle('\xDB', ' ', 0, '\xDB'), Repeat('\xDF', 79)};
    case 6:  // Arrowhead
      return {bar('\x11', '\xCD', '\x10'), middle('\x11', ' ', 0, '\x10'), bar('\x11', '\xCD', '\x10')};
    default:  // 5 Shade, also what Esc in the title-frame menu means
      return {Repeat('\xB1', 79), middle('\xB1', ' ', 0, '\xB1'), Repeat('\xB1', 79)};
  }
}

}  // namespace

std::string ComposeBanner(const std::string& banner, BannerDecoration decoration) {
  const std::string decorated = decoration == BannerDecoration::Internal
                                    ? " \xAE\xAE- " + banner + " -\xAF\xAF "
                                    : "     " + banner + "     ";
  if (decorated.size() > kLongestCentredText) {
    throw Failure(kBannerTooLongFailure, "banner too long to be centred");
  }
  return Centred(decorated, CentringOffset(decorated.size()));
}

bool HasFooter(const std::string& footer) { return !footer.empty() && footer != " "; }

std::string ComposeFooter(const std::string& footer) {
  if (!HasFooter(footer)) return footer;
  const std::string decorated = " [ " + footer + " ] ";
  const long n = CentringOffset(decorated.size());
  return n >= 1 ? Centred(decorated, n) : decorated.substr(0, kDisplayWidth);
}

std::string CentreBbsName(const std::string& name) {
  std::string centred = name;
  if (centred.size() < kNameWidth) {
    // One blank at each end per round: the left side gets the odd one.
    const std::size_t missing = kNameWidth - centred.size();
    const std::size_t rounds = (missing + 1) / 2;
    centred = Repeat(' ', rounds) + centred + Repeat(' ', rounds);
  }
  centred.resize(kNameWidth);
  return centred;
}

void SetTitleLines(TitleLines& lines, int frame, const std::string& centredName) {
  lines = TitleFrameLinesOf(frame, centredName);
}
