#include "generator/colour_sequences_only.h"

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "generator/board_codes.h"
#include "generator/display_job.h"

bool KeepColourSequencesOnly(std::string& bytes) {
  if (bytes.find('\x1b') == std::string::npos) return false;
  const CodeRecogniser& escapes = RecogniserOf(CodeFormat::Ansi);
  const std::string_view all(bytes);
  std::string kept;
  bool leftOut = false;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t next = all.find(escapes.lead(), at);
    if (next == std::string_view::npos) {
      kept.append(all.substr(at));
      break;
    }
    kept.append(all.substr(at, next - at));
    const FoundCode found = escapes.read(all.substr(next));
    if (found.kind == FoundCode::Kind::Colour) {
      kept.append(all.substr(next, found.length));
    } else {
      // What is left open takes the rest of the field.
      leftOut = true;
    }
    at = next + found.length;
  }
  if (leftOut) bytes = std::move(kept);
  return leftOut;
}

void KeepOnlyColourSequences(DisplayJob& job, const std::string& colourFile) {
  DisplayLook& look = job.look;
  auto* external = std::get_if<ExternalStyle>(&job.style);
  // Each field with its line in its file; the first line that lost a
  // sequence is told.
  using Fields = std::vector<std::pair<std::string*, long>>;
  const auto clean = [&job](const Fields& fields, const std::string& file) {
    long first = 0;
    for (const auto& [field, line] : fields) {
      if (KeepColourSequencesOnly(*field) && (first == 0 || line < first)) first = line;
    }
    if (first != 0) job.sequencesLeftOut.push_back(LeftOutSequences{file, first});
  };
  Fields colours = {
      {&look.nameColour, 1}, {&look.bannerColour, 2}, {&look.footerColour, 4}, {&look.frameColour, 5}};
  // The style's text colour stands in place of the bulletin colour.
  if (!external) colours.emplace_back(&look.bulletinColour, 3);
  clean(colours, colourFile);
  if (!external) return;
  // Line 1 is the frame count; then the outer frame's four rows, the text
  // colour, and four rows of each further frame.
  Fields fields = {{&external->textColour, 6}, {&look.bulletinColour, 6}};
  for (int k = 0; k < external->frameCount && k < 5; ++k) {
    ExternalFrame& frame = external->frames[static_cast<std::size_t>(k)];
    const long top = k == 0 ? 2 : 7 + 4 * (k - 1);
    fields.insert(
        fields.end(),
        {{&frame.top, top}, {&frame.left, top + 1}, {&frame.right, top + 2}, {&frame.bottom, top + 3}});
  }
  clean(fields, external->sourcePath);
}
