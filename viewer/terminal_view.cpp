#include "viewer/terminal_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The output's end is kept here while a piece is scanned, and handed back to
// the view after it: the view's members are not read again after every store
// of a glyph.
class TerminalView::Output {
 public:
  explicit Output(TerminalView& view) : view_(view) { load(); }
  ~Output() { store(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // A display's rows hold many empty runs, where one sequence follows
  // another or a line end follows a sequence, and many of one glyph between
  // two sequences (a frame's side in its own colour): those take no call.
  // Where the runs go through the converters, a whole stretch of rows is
  // taken at once, with its line ends and the sequences the scanner would
  // keep as they stand (terminal_stretches.h); the run converter finishes
  // the run where the stretch stops short of the end.
  std::size_t run(std::string_view rest) {
    if (rest.empty()) return 0;
    const auto first = static_cast<unsigned char>(rest.front());
    if (!view_.convertRuns_) {
      if (display_scanning::EndsRun(static_cast<char>(first))) return 0;
      return throughView([&] { return view_.appendGlyphs<true>(rest); });
    }
    char* const to = room(rest.size() * view_.widest_ + kGlyphRunSlack);
    if (rest.size() >= kStretchLookahead) {
      const GlyphRun stretch =
          view_.stretch_(rest.data(), rest.size(), to, view_.packed_.data(), view_.scanner_.recent());
      end_ += stretch.written;
      if (stretch.taken == rest.size() || display_scanning::EndsRun(rest[stretch.taken]))
        return stretch.taken;
      const GlyphRun run = view_.convert_(rest.data() + stretch.taken, rest.size() - stretch.taken, end_,
                                          view_.packed_.data(), true);
      end_ += run.written;
      return stretch.taken + run.taken;
    }
    if (display_scanning::EndsRun(static_cast<char>(first))) return 0;
    if (rest.size() >= 2 && rest[1] == '\x1b' && first >= 0x80) {
      const PackedGlyph& glyph = view_.packed_[first];
      std::memcpy(to, glyph.bytes, kPackedGlyphWidth);
      end_ += glyph.size;
      return 1;
    }
    const GlyphRun run = view_.convert_(rest.data(), rest.size(), to, view_.packed_.data(), true);
    end_ += run.written;
    return run.taken;
  }
  void text(std::string_view characters) {
    throughView([&] { return view_.appendGlyphs<false>(characters); });
  }
  void lineEnd() {
    *room(1) = '\n';
    ++end_;
  }
  void sequence(const ControlSequence& sequence) {
    append(sequence.bytes);
    // The DOS driver also homed the cursor on clearing the screen.
    if (sequence.final == 'J' && SequenceParameters(sequence).at(0, 0) == 2) append("\x1b[H");
  }

 private:
  char* room(std::size_t bytes) {
    if (static_cast<std::size_t>(limit_ - end_) < bytes) {
      store();
      view_.grow(bytes);
      load();
    }
    return end_;
  }
  void append(std::string_view bytes) {
    CopyShort(room(bytes.size()), bytes);
    end_ += bytes.size();
  }
  template <typename Append>
  std::size_t throughView(Append append) {
    store();
    const auto result = append();
    load();
    return result;
  }
  void load() {
    end_ = view_.buffer_.get() + view_.used_;
    limit_ = view_.buffer_.get() + view_.capacity_;
  }
  void store() { view_.used_ = static_cast<std::size_t>(end_ - view_.buffer_.get()); }

  TerminalView& view_;
  char* end_ = nullptr;
  char* limit_ = nullptr;
};

TerminalView::TerminalView(const std::array<std::string, 256>& glyphs)
    : glyphs_(glyphs),
      convert_(GlyphRunConverterFor(CurrentVectorLevel())),
      stretch_(StretchConverterFor(CurrentVectorLevel())) {
  for (std::size_t code = 0; code < 256; ++code) {
    const std::string& glyph = glyphs[code];
    if (glyph.size() > kPackedGlyphWidth) {
      allPacked_ = false;
      continue;
    }
    std::memcpy(packed_[code].bytes, glyph.data(), glyph.size());
    packed_[code].size = static_cast<std::uint8_t>(glyph.size());
    if (glyph.size() > widest_) widest_ = glyph.size();
    if (code >= 32 && code <= 126 && glyph != std::string(1, static_cast<char>(code))) asciiAsIs_ = false;
  }
  convertRuns_ = allPacked_ && asciiAsIs_;
}

void TerminalView::grow(std::size_t bytes) {
  const std::size_t capacity = std::max(2 * capacity_, used_ + bytes + 64 * 1024);
  auto larger = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(larger.get(), buffer_.get(), used_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

template <bool kRun>
std::size_t TerminalView::appendGlyphs(std::string_view codes) {
  const char* from = codes.data();
  const char* const end = from + codes.size();
  const auto endsHere = [&] { return kRun && display_scanning::EndsRun(*from); };
  if (!allPacked_) {
    for (; from < end && !endsHere(); ++from) appendShort(glyphs_[static_cast<unsigned char>(*from)]);
    return static_cast<std::size_t>(from - codes.data());
  }
  char* const to = room(codes.size() * widest_ + kGlyphRunSlack);
  if (asciiAsIs_) {
    const GlyphRun run = convert_(from, codes.size(), to, packed_.data(), kRun);
    used_ += run.written;
    return run.taken;
  }
  // Every glyph is copied as a whole packed entry and the output moves on by
  // its size: one store per code instead of an append.
  char* at = to;
  for (; from < end && !endsHere(); ++from) {
    const PackedGlyph& glyph = packed_[static_cast<unsigned char>(*from)];
    std::memcpy(at, glyph.bytes, kPackedGlyphWidth);
    at += glyph.size;
  }
  used_ += static_cast<std::size_t>(at - to);
  return static_cast<std::size_t>(from - codes.data());
}

void TerminalView::feed(std::string_view bytes) {
  Output output(*this);
  scanner_.feed(bytes, output);
}

void TerminalView::finish() {
  {
    Output output(*this);
    scanner_.finish(output);
  }
  appendShort("\x1b[0m");
}
