#include "generator/external_styles.h"

#include <algorithm>

#include "generator/display_composition.h"
#include "generator/display_files.h"
#include "generator/display_job.h"
#include "generator/display_sequences.h"
#include "generator/generation_observer.h"
#include "platform/files/file_reader.h"
#include "platform/text/decimal_number.h"

namespace {

constexpr int kMostFrames = 5;

ExternalFrame ReadFrame(TextFileReader& in) {
  ExternalFrame frame;
  frame.top = in.readField();
  frame.left = in.readField();
  frame.right = in.readField();
  frame.bottom = in.readField();
  return frame;
}

}  // namespace

// The count is the first field taken as a number, so that a count line that
// is empty or not a number still leaves the frame fields where they are.
static int ReadCount(TextFileReader& in) { return RoundHalfEven(LeadingNumber(in.readField())); }

int ReadStyleFrameCount(const std::string& hostPath) {
  TextFileReader in(hostPath);
  return ReadCount(in);
}

ExternalStyle ReadStyleFromReader(TextFileReader& in) {
  ExternalStyle style;
  const int count = ReadCount(in);
  // Two to five frames are drawn as such; any other count means one frame.
  style.frameCount = count >= 2 && count <= kMostFrames ? count : 1;
  style.frames[0] = ReadFrame(in);
  style.textColour = in.readField();
  for (int k = 1; k < style.frameCount; ++k) style.frames[static_cast<std::size_t>(k)] = ReadFrame(in);
  return style;
}

ExternalStyle ReadStyleFile(const std::string& hostPath) {
  TextFileReader in(hostPath);
  ExternalStyle style = ReadStyleFromReader(in);
  style.sourcePath = in.path();
  return style;
}

long WriteExternalDisplay(const ExternalStyle& style, const DisplayJob& job, GenerationObserver& observer,
                          GenerationFinds& finds) {
  const DisplayLook& look = job.look;
  const WriteMode mode = job.mode;
  const std::string& R = kResetSequence;
  DisplayFiles files(job, AnsiOnly(job.variants), observer, finds);

  if (mode == WriteMode::New) {
    files.Ansi(kClearScreen);
    if (job.title != TitleChoice::None) {
      const TitleLines& title = job.state.titleLines;
      for (const std::string* line : {&title.top, &title.middle, &title.bottom}) {
        files.Ansi(look.nameColour + *line + R);
      }
    }
  } else {
    files.Ansi("");
  }
  files.Ansi(look.bannerColour + look.banner + R);

  const int n = style.frameCount < 1 || style.frameCount > kMostFrames ? 1 : style.frameCount;
  const auto frame = [&](int k) -> const ExternalFrame& {
    return style.frames[static_cast<std::size_t>(k - 1)];
  };
  // The left sides of frames 1..k and the right sides of frames k..1.
  const auto lefts = [&](int k) {
    std::string sides;
    for (int i = 1; i <= k; ++i) sides += frame(i).left;
    return sides;
  };
  const auto rights = [&](int k) {
    std::string sides;
    for (int i = k; i >= 1; --i) sides += frame(i).right;
    return sides;
  };

  for (int k = 1; k <= n; ++k) {
    // The second top row never ends with a reset, the third only in an
    // added display: these are the rows as the callers' BBS screens expect.
    const bool reset = k != 2 && !(k == 3 && mode == WriteMode::New);
    files.Ansi(lefts(k - 1) + frame(k).top + rights(k - 1) + (reset ? R : std::string()));
  }
  const std::size_t width = static_cast<std::size_t>(79 - 2 * n);
  const TextRowLayout textRow(lefts(n) + look.bulletinColour, width, rights(n) + R);
  const long lines =
      files.EachTextRow(width, observer, [&](const RowText& line) { files.AnsiText(textRow, line); });
  for (int k = n; k >= 1; --k) files.Ansi(lefts(k - 1) + frame(k).bottom + rights(k - 1) + R);

  if (HasFooter(look.footer)) files.Ansi(look.footerColour + look.footer + R);
  files.Close();
  return lines;
}
