#pragma once
// A display file read as the DOS ANSI driver of a caller's terminal reads
// it: runs of characters, line ends (CR LF), and the control sequences of
// the driver (colours, erasing, cursor moves, saving and restoring the
// cursor). Every other sequence a modern terminal might act on (titles,
// modes, reports, erasing the scrollback) is dropped, so that a display
// file cannot reach into the viewer's terminal. The file ends at its first
// Ctrl-Z, as it does for DOS viewers: a SAUCE record after it is never read.
//
// The scanner hands the pieces to a sink with three members:
//   void text(std::string_view characters);  // every byte is a glyph
//   void lineEnd();                          // CR LF
//   void sequence(const ControlSequence&);   // a kept sequence
// A lone CR, a lone LF, an ESC that starts no sequence and all other control
// codes are characters: a BBS terminal draws them as symbols.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A sequence of 64 bytes or more is text that happens to start with ESC [,
// so it holds at most 31 parameters.
inline constexpr std::size_t kLongestSequence = 64;
inline constexpr std::size_t kMostSequenceParameters = 32;

// A kept control sequence: ESC "[" parameters (digits and ";") final.
struct ControlSequence {
  char final = 0;
  std::size_t count = 0;  // parameters given ("" has none, "1;" two)
  // The parameters in order, each at most 9999; -1 for one left out.
  std::array<int, kMostSequenceParameters> values{};
  std::string_view bytes;  // the whole sequence, ESC to final

  // Parameter `index`, or `otherwise` when it is left out or not given.
  int parameter(std::size_t index, int otherwise) const {
    return index < count && values[index] >= 0 ? values[index] : otherwise;
  }
};

namespace display_scanning {

enum class Shape { Kept, Dropped, NotOne, Unfinished };

// What stands at bytes[0] == ESC: a kept or dropped control sequence of
// `length` bytes (filled into `sequence` when kept), no sequence at all, or
// the start of one that the next bytes may finish (never when atEnd).
Shape ShapeAt(std::string_view bytes, bool atEnd, ControlSequence& sequence, std::size_t& length);

// How many bytes from the start are plain characters: up to the first ESC,
// CR or Ctrl-Z.
std::size_t PlainRunLength(std::string_view bytes);

}  // namespace display_scanning

class DisplayScanner {
 public:
  // The next piece of the file. A sequence or line end cut between two
  // pieces is held back until the next one.
  template <typename Sink>
  void feed(std::string_view bytes, Sink& sink);
  // The end of the file: what was held back.
  template <typename Sink>
  void finish(Sink& sink);
  // True once the Ctrl-Z that ends the file was met: further bytes are not
  // looked at.
  bool ended() const { return ended_; }

 private:
  // Scans `bytes` from its start; returns how many bytes were taken.
  template <typename Sink>
  std::size_t scan(std::string_view bytes, bool atEnd, Sink& sink);

  std::string pending_;
  bool ended_ = false;
};

template <typename Sink>
std::size_t DisplayScanner::scan(std::string_view bytes, bool atEnd, Sink& sink) {
  using display_scanning::Shape;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t run = display_scanning::PlainRunLength(bytes.substr(at));
    if (run > 0) {
      sink.text(bytes.substr(at, run));
      at += run;
      continue;
    }
    const char c = bytes[at];
    if (c == '\x1a') {
      ended_ = true;
      return bytes.size();
    }
    if (c == '\r') {
      if (at + 1 == bytes.size() && !atEnd) return at;
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
        sink.lineEnd();
        at += 2;
        continue;
      }
    } else {  // ESC
      ControlSequence sequence;
      std::size_t length = 0;
      const Shape shape = display_scanning::ShapeAt(bytes.substr(at), atEnd, sequence, length);
      if (shape == Shape::Unfinished) return at;
      if (shape == Shape::Kept) sink.sequence(sequence);
      if (shape != Shape::NotOne) {
        at += length;
        continue;
      }
    }
    sink.text(bytes.substr(at, 1));
    ++at;
  }
  return at;
}

template <typename Sink>
void DisplayScanner::feed(std::string_view bytes, Sink& sink) {
  if (ended_) return;
  if (pending_.empty()) {
    const std::size_t taken = scan(bytes, false, sink);
    if (!ended_) pending_.assign(bytes.substr(taken));
    return;
  }
  // A held-back tail is short; join it with the start of the new piece.
  pending_.append(bytes);
  const std::size_t taken = scan(pending_, false, sink);
  pending_.erase(0, ended_ ? pending_.size() : taken);
}

template <typename Sink>
void DisplayScanner::finish(Sink& sink) {
  if (!ended_) scan(pending_, true, sink);
  pending_.clear();
}
