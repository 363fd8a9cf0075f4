#pragma once
// A display file read as the DOS ANSI driver of a caller's terminal reads
// it: runs of characters, line ends (CR LF), and the control sequences of
// the driver (colours, erasing, cursor moves, saving and restoring the
// cursor). Every other sequence a modern terminal might act on (titles,
// modes, reports, erasing the scrollback) is dropped, so that a display
// file cannot reach into the viewer's terminal. The file ends at its first
// Ctrl-Z, as it does for DOS viewers: a SAUCE record after it is never read.
//
// The sequences are read by the shapes of escape_sequences.h; this is the
// policy of a caller's terminal. The scanner hands the pieces to a sink with four members:
//   std::size_t run(std::string_view rest);  // characters from the start of
//       rest up to the first byte that EndsRun: returns how many it took
//   void text(std::string_view characters);  // every byte is a glyph
//   void lineEnd();                          // CR LF, or a bare LF
//   void sequence(const ControlSequence&);   // a kept sequence
// A bare LF ends a row as CR LF does: art saved with Unix line ends is drawn
// so by libansilove, by the boards (which send CR LF for it) and by the DOS
// driver. A lone CR, an ESC that starts no sequence and all other control
// codes are characters: a BBS terminal draws them as symbols. The sink
// finds the end of a run itself, so that a run is read once: most of a
// display is runs. A sink's run may also go on over line ends and over
// kept sequences that need no more than their bytes (those recent() knows,
// and those of plain parameters with a final KeptWithAnyParameters), doing
// for them what lineEnd and sequence do, and stops at a byte that EndsRun or
// at the end of rest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "generator/escape_sequences.h"
#include "viewer/recent_sequences.h"

// A kept control sequence: ESC "[" parameters (digits and ";") final.
struct ControlSequence {
  char final = 0;
  std::string_view bytes;  // the whole sequence, ESC to final
  operator std::string_view() const { return bytes; }
};

namespace display_scanning {

enum class Shape { Kept, Dropped, NotOne, Unfinished };

// What stands at bytes[0] == ESC: a kept or dropped control sequence of
// `length` bytes (filled into `sequence` when kept), no sequence at all, or
// the start of one that the next bytes may finish (never when atEnd).
Shape ShapeAt(std::string_view bytes, bool atEnd, ControlSequence& sequence, std::size_t& length);

// The finals of the DOS ANSI driver's sequences that a modern terminal
// understands the same way with any plain parameters: colours, erasing the
// line, cursor moves, saving and restoring the cursor. Erasing the display
// ('J') is kept in the driver's forms only; every other sequence is dropped.
inline constexpr std::string_view kKeptFinals = "mKABCDHfsu";
// The same as one bit for each final from '@' (0x40) on.
inline constexpr std::uint64_t kKeptFinalBits = [] {
  std::uint64_t bits = 0;
  for (const char final : kKeptFinals) bits |= std::uint64_t{1} << (final - 0x40);
  return bits;
}();
inline bool KeptWithAnyParameters(char final) {
  const auto code = static_cast<unsigned char>(final);
  return code >= 0x40 && code < 0x80 && (kKeptFinalBits >> (code - 0x40) & 1u) != 0;
}

// The bytes that end a run of characters: ESC, CR, LF and Ctrl-Z.
inline bool EndsRun(char c) { return c == '\x1b' || c == '\r' || c == '\n' || c == '\x1a'; }

// How many bytes from the start are plain characters: up to the first byte
// that EndsRun.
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
  // The kept sequences met last, which a sink's run may take as they stand
  // (see above); never one that erases the display.
  const display_scanning::RecentSequences& recent() const { return recent_; }

 private:
  // Scans `bytes` from its start; returns how many bytes were taken.
  template <typename Sink>
  std::size_t scan(std::string_view bytes, bool atEnd, Sink& sink);

  std::string pending_;
  bool ended_ = false;
  display_scanning::RecentSequences recent_;
};

template <typename Sink>
std::size_t DisplayScanner::scan(std::string_view bytes, bool atEnd, Sink& sink) {
  using display_scanning::Shape;
  std::size_t at = 0;
  while (at < bytes.size()) {
    at += sink.run(bytes.substr(at));
    if (at == bytes.size()) break;
    const char c = bytes[at];
    if (c == '\x1a') {
      ended_ = true;
      return bytes.size();
    }
    if (c == '\n') {
      sink.lineEnd();
      ++at;
      continue;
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
      std::size_t length = recent_.match(bytes.substr(at));
      Shape shape = Shape::Kept;
      if (length > 0) {
        sequence.final = bytes[at + length - 1];
        sequence.bytes = bytes.substr(at, length);
      } else {
        shape = display_scanning::ShapeAt(bytes.substr(at), atEnd, sequence, length);
        // Erasing the display is left out: the terminal view follows it with a cursor home.
        if (shape == Shape::Kept && sequence.final != 'J') recent_.remember(sequence.bytes);
      }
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
  if (!pending_.empty()) {
    // A held-back tail is shorter than the longest sequence: it is joined
    // with only as much of the new piece as can finish it, and the rest of
    // the piece is read where it stands.
    const std::size_t held = pending_.size();
    const std::size_t joined = bytes.size() < kLongestSequence ? bytes.size() : kLongestSequence;
    pending_.append(bytes.substr(0, joined));
    const std::size_t taken = scan(pending_, false, sink);
    if (ended_) {
      pending_.clear();
      return;
    }
    if (taken < held || joined == bytes.size()) {
      pending_.erase(0, taken);
      if (joined == bytes.size()) return;
      // Not decided by that many bytes (no shape read here is longer): the
      // whole piece is joined.
      pending_.append(bytes.substr(joined));
      const std::size_t more = scan(pending_, false, sink);
      pending_.erase(0, ended_ ? pending_.size() : more);
      return;
    }
    pending_.clear();
    bytes.remove_prefix(taken - held);
  }
  const std::size_t taken = scan(bytes, false, sink);
  if (!ended_) pending_.assign(bytes.substr(taken));
}

template <typename Sink>
void DisplayScanner::finish(Sink& sink) {
  if (!ended_) scan(pending_, true, sink);
  pending_.clear();
}
