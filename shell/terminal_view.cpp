#include "shell/terminal_view.h"

namespace {

constexpr char kEscape = '\x1b';
// Longer "sequences" are text that happens to start with ESC [.
constexpr std::size_t kLongestSequence = 64;

// The sequences of the DOS ANSI driver that a modern terminal understands
// the same way: colours, erasing, cursor moves, saving and restoring the
// cursor. Anything else a terminal might do (titles, modes, reports) is
// dropped so that a display file cannot reach into the user's terminal.
bool keptFinal(char c) {
  switch (c) {
    case 'm':
    case 'J':
    case 'K':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'f':
    case 's':
    case 'u':
      return true;
    default:
      return false;
  }
}

enum class Sequence { Kept, Dropped, NotOne, Unfinished };

struct SequenceShape {
  Sequence kind;
  std::size_t length = 0;
};

// What stands at bytes[0] == ESC: a control sequence ESC [ parameters
// intermediates final, and whether it is kept.
SequenceShape shapeAt(std::string_view bytes, bool atEnd) {
  if (bytes.size() < 2) return {atEnd ? Sequence::NotOne : Sequence::Unfinished};
  if (bytes[1] != '[') return {Sequence::NotOne};
  bool plainParameters = true;  // digits and semicolons only
  std::size_t at = 2;
  for (; at < bytes.size() && at < kLongestSequence; ++at) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c >= 0x30 && c <= 0x3F) {
      if (!((c >= '0' && c <= '9') || c == ';')) plainParameters = false;
    } else if (c >= 0x20 && c <= 0x2F) {
      plainParameters = false;  // an intermediate byte: not the DOS driver's
    } else if (c >= 0x40 && c <= 0x7E) {
      const bool kept = plainParameters && keptFinal(static_cast<char>(c));
      return {kept ? Sequence::Kept : Sequence::Dropped, at + 1};
    } else {
      return {Sequence::NotOne};
    }
  }
  if (at >= kLongestSequence || atEnd) return {Sequence::NotOne};
  return {Sequence::Unfinished};
}

}  // namespace

std::size_t TerminalView::convert(std::string_view bytes, bool atEnd, std::string& out) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\r') {
      if (at + 1 == bytes.size() && !atEnd) return at;
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
        out.push_back('\n');
        at += 2;
        continue;
      }
    } else if (c == kEscape) {
      const SequenceShape shape = shapeAt(bytes.substr(at), atEnd);
      if (shape.kind == Sequence::Unfinished) return at;
      if (shape.kind == Sequence::Kept) {
        const std::string_view sequence = bytes.substr(at, shape.length);
        out.append(sequence);
        // The DOS driver also homed the cursor on clearing the screen.
        if (sequence == "\x1b[2J") out.append("\x1b[H");
      }
      if (shape.kind != Sequence::NotOne) {
        at += shape.length;
        continue;
      }
    }
    out.append(glyphs_[static_cast<unsigned char>(c)]);
    ++at;
  }
  return at;
}

void TerminalView::feed(std::string_view bytes, std::string& out) {
  if (pending_.empty()) {
    const std::size_t taken = convert(bytes, false, out);
    pending_.assign(bytes.substr(taken));
    return;
  }
  // A held-back tail is short; join it with the start of the new piece.
  pending_.append(bytes);
  const std::size_t taken = convert(pending_, false, out);
  pending_.erase(0, taken);
}

void TerminalView::finish(std::string& out) {
  convert(pending_, true, out);
  pending_.clear();
  out.append("\x1b[0m");
}
