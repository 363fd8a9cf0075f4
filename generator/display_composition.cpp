#include "generator/display_composition.h"

#include "generator/generation_state.h"
#include "platform/failure.h"
#include "shell/settings.h"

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

}  // namespace

void ComposeBanner(BannerDecoration decoration) {
  std::string& banner = TheSettings().banner;
  const std::string decorated = decoration == BannerDecoration::Internal
                                    ? " \xAE\xAE- " + banner + " -\xAF\xAF "
                                    : "     " + banner + "     ";
  if (decorated.size() > kLongestCentredText) {
    throw Failure(kBannerTooLongFailure, "banner too long to be centred");
  }
  banner = Centred(decorated, CentringOffset(decorated.size()));
}

bool HasFooter() {
  const std::string& footer = TheSettings().footer;
  return !footer.empty() && footer != " ";
}

void ComposeFooter() {
  if (!HasFooter()) return;
  std::string& footer = TheSettings().footer;
  const std::string decorated = " [ " + footer + " ] ";
  const long n = CentringOffset(decorated.size());
  footer = n >= 1 ? Centred(decorated, n) : decorated.substr(0, kDisplayWidth);
}

void CentreBbsName() {
  std::string& name = TheSettings().bbsName;
  if (name.size() < kNameWidth) {
    // One blank at each end per round: the left side gets the odd one.
    const std::size_t missing = kNameWidth - name.size();
    const std::size_t rounds = (missing + 1) / 2;
    name = Repeat(' ', rounds) + name + Repeat(' ', rounds);
  }
  name.resize(kNameWidth);
}

void SetTitleLines(int choice) {
  const std::string& n = TheSettings().bbsName;
  const std::string gap = Repeat(' ', 16);
  GenerationState& state = TheGenerationState();
  const auto middle = [&](char side, char rightSide) { return side + gap + n + gap + rightSide; };
  switch (choice) {
    case 1:  // Flare
      state.titleTop = "\xDA" + Repeat('\xC4', 77) + "\xBF";
      state.titleMiddle = "\xB3" + Repeat('\xB0', 15) + " " + n + " " + Repeat('\xB0', 15) + "\xB3";
      state.titleBottom = "\xC0" + Repeat('\xC4', 77) + "\xD9";
      break;
    case 2:  // Single
      state.titleTop = "\xDA" + Repeat('\xC4', 77) + "\xBF";
      state.titleMiddle = middle('\xB3', '\xB3');
      state.titleBottom = "\xC0" + Repeat('\xC4', 77) + "\xD9";
      break;
    case 3:  // Double
      state.titleTop = "\xC9" + Repeat('\xCD', 77) + "\xBB";
      state.titleMiddle = middle('\xBA', '\xBA');
      state.titleBottom = "\xC8" + Repeat('\xCD', 77) + "\xBC";
      break;
    case 4:  // Thick
      state.titleTop = "\xDB" + Repeat('\xDF', 77) + "\xDB";
      state.titleMiddle = middle('\xDB', '\xDB');
      state.titleBottom = Repeat('\xDF', 79);
      break;
    case 6:  // Arrowhead
      state.titleTop = "\x11" + Repeat('\xCD', 77) + "\x10";
      state.titleMiddle = middle('\x11', '\x10');
      state.titleBottom = "\x11" + Repeat('\xCD', 77) + "\x10";
      break;
    default:  // 5 Shade, also what Esc in the title-frame menu means
      state.titleTop = Repeat('\xB1', 79);
      state.titleMiddle = middle('\xB1', '\xB1');
      state.titleBottom = Repeat('\xB1', 79);
      break;
  }
}

std::string FitLine(std::string_view line, std::size_t width) {
  std::string fitted(line.substr(0, width));
  fitted.append(width - fitted.size(), ' ');
  return fitted;
}
