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
  const std::string& name = TheSettings().bbsName;
  // Built by appending (no "literal" + temporary): GCC 12 at -O3 warns
  // falsely about the overlap of that form.
  const auto bar = [](char left, char fill, char right) {
    std::string line(1, left);
    line.append(77, fill);
    line += right;
    return line;
  };
  const auto middle = [&name](char left, char fill, std::size_t fillCount, char right) {
    std::string line(1, left);
    line.append(fillCount, fill);
    line.append(16 - fillCount, ' ');
    line += name;
    line.append(16 - fillCount, ' ');
    line.append(fillCount, fill);
    line += right;
    return line;
  };
  GenerationState& state = TheGenerationState();
  switch (choice) {
    case 1:  // Flare: shade runs of 15, one blank each side of the name
      state.titleTop = bar('\xDA', '\xC4', '\xBF');
      state.titleMiddle = middle('\xB3', '\xB0', 15, '\xB3');
      state.titleBottom = bar('\xC0', '\xC4', '\xD9');
      break;
    case 2:  // Single
      state.titleTop = bar('\xDA', '\xC4', '\xBF');
      state.titleMiddle = middle('\xB3', ' ', 0, '\xB3');
      state.titleBottom = bar('\xC0', '\xC4', '\xD9');
      break;
    case 3:  // Double
      state.titleTop = bar('\xC9', '\xCD', '\xBB');
      state.titleMiddle = middle('\xBA', ' ', 0, '\xBA');
      state.titleBottom = bar('\xC8', '\xCD', '\xBC');
      break;
    case 4:  // Thick
      state.titleTop = bar('\xDB', '\xDF', '\xDB');
      state.titleMiddle = middle('\xDB', ' ', 0, '\xDB');
      state.titleBottom = Repeat('\xDF', 79);
      break;
    case 6:  // Arrowhead
      state.titleTop = bar('\x11', '\xCD', '\x10');
      state.titleMiddle = middle('\x11', ' ', 0, '\x10');
      state.titleBottom = bar('\x11', '\xCD', '\x10');
      break;
    default:  // 5 Shade, also what Esc in the title-frame menu means
      state.titleTop = Repeat('\xB1', 79);
      state.titleMiddle = middle('\xB1', ' ', 0, '\xB1');
      state.titleBottom = Repeat('\xB1', 79);
      break;
  }
}

std::string FitLine(std::string_view line, std::size_t width) {
  std::string fitted(line.substr(0, width));
  fitted.append(width - fitted.size(), ' ');
  return fitted;
}
