#include "generator/board_codes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr char kEscape = 27;
constexpr char kTab = '\t';
constexpr std::size_t kTabStop = 8;
constexpr std::size_t kRowColumns = 80;  // of a caller's screen

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool InRange(char c, int low, int high) {
  const int value = static_cast<unsigned char>(c);
  return value >= low && value <= high;
}

FoundCode Colour(std::size_t length, TextAttribute keep, TextAttribute set, TextAttribute when = 0) {
  FoundCode found;
  found.kind = FoundCode::Kind::Colour;
  found.length = length;
  found.change.kind = ColourChange::Kind::Set;
  found.change.keep = keep;
  found.change.set = set;
  found.change.when = when;
  return found;
}

FoundCode LeftOut(std::size_t length, LeftOutCodes why, FoundCode::Kind kind = FoundCode::Kind::LeftOut) {
  FoundCode found;
  found.kind = kind;
  found.length = length;
  found.why = why;
  return found;
}

FoundCode Text() { return FoundCode(); }

FoundCode Blanks(std::size_t length, std::size_t count) {
  FoundCode found;
  found.kind = FoundCode::Kind::Blanks;
  found.length = length;
  found.blanks = count;
  return found;
}

// ESC and what follows it (ECMA-48: control sequences, control strings and
// the two-byte escapes).
class EscapeCodes : public CodeRecogniser {
 public:
  explicit EscapeCodes(bool keepsColour) : keepsColour_(keepsColour) {}
  char lead() const override { return kEscape; }

  FoundCode read(std::string_view text) const override {
    constexpr LeftOutCodes kWhy = LeftOutCodes::EscapeSequences;
    if (text.size() < 2) return LeftOut(1, kWhy);
    const char second = text[1];
    if (second == '[') return controlSequence(text);
    if (StartsControlString(second)) {
      const StringEnd end = ReadControlStringEnd(text, 2);
      return LeftOut(end.length, kWhy, end.open ? FoundCode::Kind::OpenString : FoundCode::Kind::LeftOut);
    }
    if (InRange(second, 0x20, 0x2F)) {
      // Intermediate bytes, then one final byte.
      std::size_t at = 1;
      while (at < text.size() && InRange(text[at], 0x20, 0x2F)) ++at;
      if (at == text.size()) return LeftOut(at, kWhy, FoundCode::Kind::OpenSequence);
      return LeftOut(InRange(text[at], 0x30, 0x7E) ? at + 1 : at, kWhy);
    }
    if (InRange(second, 0x30, 0x7E)) return LeftOut(2, kWhy);
    // A lone ESC; the byte after it is read as it stands.
    return LeftOut(1, kWhy);
  }

 private:
  FoundCode controlSequence(std::string_view text) const {
    constexpr LeftOutCodes kWhy = LeftOutCodes::EscapeSequences;
    const ControlSequenceShape shape = ReadControlSequence(text);
    // Broken off by a byte that belongs to no sequence: that byte is text
    // again.
    if (shape.end == ControlSequenceShape::End::Broken) return LeftOut(shape.length, kWhy);
    if (shape.end != ControlSequenceShape::End::Final) {
      return LeftOut(shape.length, kWhy, FoundCode::Kind::OpenSequence);
    }
    if (keepsColour_ && shape.final == 'C' && shape.plainParameters) {
      // The cursor moves right: the columns it passes stay blank.
      const auto columns = static_cast<std::size_t>(SequenceParameters(text.substr(0, shape.length)).at(0, 1));
      FoundCode found = Blanks(shape.length, std::max<std::size_t>(columns, 1));
      found.blanksToRowEnd = true;
      return found;
    }
    if (keepsColour_ && shape.final == 'm' && shape.plainParameters && shape.length <= kLongestCode) {
      FoundCode found;
      found.kind = FoundCode::Kind::Colour;
      found.length = shape.length;
      found.change.kind = ColourChange::Kind::Sequence;
      return found;
    }
    return LeftOut(shape.length, kWhy);
  }

  bool keepsColour_;
};

// "|00" .. "|31" and "||".
class PipeCodes : public CodeRecogniser {
 public:
  char lead() const override { return '|'; }
  FoundCode read(std::string_view text) const override {
    if (text.size() >= 2 && text[1] == '|') {
      FoundCode found;
      found.kind = FoundCode::Kind::Character;
      found.length = 2;
      found.character = '|';
      return found;
    }
    if (text.size() < 3 || !IsDigit(text[1]) || !IsDigit(text[2])) return Text();
    const int value = (text[1] - '0') * 10 + (text[2] - '0');
    if (value < 16) return Colour(3, 0xF0, static_cast<TextAttribute>(value));
    if (value < 24) return Colour(3, 0x0F, static_cast<TextAttribute>((value - 16) << 4));
    if (value < 32) return Colour(3, 0x0F, static_cast<TextAttribute>(0x80 | (value - 24) << 4));
    return Text();
  }
};

// Ctrl-A and one character.
class CtrlACodes : public CodeRecogniser {
 public:
  char lead() const override { return kCtrlA; }
  FoundCode read(std::string_view text) const override {
    constexpr LeftOutCodes kWhy = LeftOutCodes::CtrlACodes;
    if (text.size() < 2) return LeftOut(1, kWhy);
    const char c = text[1];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (const std::size_t colour = kCtrlAForegrounds.find(upper); colour != std::string_view::npos) {
      return Colour(2, 0xF8, static_cast<TextAttribute>(colour));
    }
    // The backgrounds in the ANSI order (0 black, 1 red, 2 green, 3 brown,
    // 4 blue, 5 magenta, 6 cyan, 7 grey), as Synchronet's ctrl_a() sets them.
    if (c >= '0' && c <= '7') {
      return Colour(2, 0x8F, static_cast<TextAttribute>(kOtherColourOrder[static_cast<std::size_t>(c - '0')] << 4));
    }
    // From 0x80 up: the cursor moves right by (code - 127) columns.
    if (static_cast<unsigned char>(c) >= 0x80) return Blanks(2, static_cast<unsigned char>(c) - 127U);
    switch (upper) {
      case 'H':
        return Colour(2, 0xFF, 0x08);
      case 'I':
        return Colour(2, 0xFF, 0x80);
      case 'N':
        return Colour(2, 0x00, kNormalAttribute);
      case '-':
        return Colour(2, 0x00, kNormalAttribute, 0xF8);
      case '_':
        return Colour(2, 0x00, kNormalAttribute, 0xF0);
      case 'A': {
        FoundCode found;
        found.kind = FoundCode::Kind::Character;
        found.length = 2;
        found.character = kCtrlA;
        return found;
      }
      case '"':
        return LeftOut(text.size(), kWhy, FoundCode::Kind::LeftOutLine);
      default:
        return LeftOut(2, kWhy);
    }
  }
};

// "@X" and two hex digits.
class PcBoardCodes : public CodeRecogniser {
 public:
  char lead() const override { return '@'; }
  FoundCode read(std::string_view text) const override {
    if (text.size() < 4 || text[1] != 'X') return Text();
    const int background = HexValue(text[2]);
    const int foreground = HexValue(text[3]);
    if (background < 0 || foreground < 0) return Text();
    const auto value = static_cast<TextAttribute>(background << 4 | foreground);
    if (value == 0x00 || value == 0xFF) {
      FoundCode found;
      found.kind = FoundCode::Kind::Colour;
      found.length = 4;
      found.change.kind = value == 0x00 ? ColourChange::Kind::Save : ColourChange::Kind::Restore;
      return found;
    }
    return Colour(4, 0x00, value);
  }
};

const EscapeCodes kEscapeCodes(true);
const EscapeCodes kEscapeWithoutColour(false);
const PipeCodes kPipeCodes;
const CtrlACodes kCtrlACodes;
const PcBoardCodes kPcBoardCodes;

}  // namespace

std::string AttributeSequence(TextAttribute attribute) {
  std::string sequence = "\x1b[0;";
  if ((attribute & 0x08) != 0) sequence += "1;";
  if ((attribute & 0x80) != 0) sequence += "5;";
  sequence += '3';
  sequence += static_cast<char>('0' + kOtherColourOrder[attribute & 0x07]);
  sequence += ";4";
  sequence += static_cast<char>('0' + kOtherColourOrder[(attribute >> 4) & 0x07]);
  sequence += 'm';
  return sequence;
}

TextAttribute AfterColourSequence(TextAttribute attribute, std::string_view sequence) {
  ColourState state = ColourState::Of(attribute);
  state.apply(SequenceParameters(sequence));
  return state.attribute();
}

void ApplyColourChange(const ColourChange& change, std::string_view sequences, LineColours& colours) {
  switch (change.kind) {
    case ColourChange::Kind::Sequence:
      colours.colour = AfterColourSequence(colours.colour, sequences.substr(change.offset, change.length));
      break;
    case ColourChange::Kind::Set:
      if (change.when == 0 || (colours.colour & change.when) != 0) {
        colours.colour = static_cast<TextAttribute>((colours.colour & change.keep) | change.set);
      }
      break;
    case ColourChange::Kind::Save:
      colours.saved = colours.colour;
      break;
    case ColourChange::Kind::Restore:
      colours.colour = colours.saved;
      break;
  }
}

const CodeRecogniser& RecogniserOf(CodeFormat format) {
  switch (format) {
    case CodeFormat::Ansi:
      return kEscapeCodes;
    case CodeFormat::Pipe:
      return kPipeCodes;
    case CodeFormat::CtrlA:
      return kCtrlACodes;
    case CodeFormat::PcBoard:
      break;
  }
  return kPcBoardCodes;
}

std::size_t CodeSafeEnd(std::string_view bytes, std::size_t most) {
  if (most >= bytes.size()) return most;
  static const std::array<const CodeRecogniser*, 4> every = {&kEscapeCodes, &kPipeCodes, &kCtrlACodes,
                                                             &kPcBoardCodes};
  for (std::size_t at = most > kLongestCode ? most - kLongestCode : 1; at < most; ++at) {
    for (const CodeRecogniser* recogniser : every) {
      if (bytes[at] != recogniser->lead()) continue;
      const FoundCode found = recogniser->read(bytes.substr(at));
      if (found.kind != FoundCode::Kind::Text && at + found.length > most) return at;
    }
  }
  return most;
}

void ShapedText::dropFront(std::size_t count, std::size_t changeCount) {
  cells.erase(0, count);
  changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(changeCount));
  std::uint32_t firstByte = static_cast<std::uint32_t>(sequences.size());
  for (ColourChange& change : changes) {
    change.column = change.column >= count ? static_cast<std::uint32_t>(change.column - count) : 0;
    if (change.kind == ColourChange::Kind::Sequence) firstByte = std::min(firstByte, change.offset);
  }
  // The bytes of the changes taken away go too, so that a long line's store
  // does not grow with it.
  sequences.erase(0, firstByte);
  for (ColourChange& change : changes) {
    if (change.kind == ColourChange::Kind::Sequence) change.offset -= firstByte;
  }
}

LineScanner::LineScanner(CodeFormats formats) : formats_(formats) {
  // An escape sequence never reaches a display file as it stands, whether
  // the ANSI format is read or not.
  recognisers_[static_cast<unsigned char>(kEscape)] =
      formats.has(CodeFormat::Ansi) ? &kEscapeCodes : &kEscapeWithoutColour;
  for (const CodeFormat format : {CodeFormat::Pipe, CodeFormat::CtrlA, CodeFormat::PcBoard}) {
    if (formats.has(format)) {
      const CodeRecogniser& recogniser = RecogniserOf(format);
      recognisers_[static_cast<unsigned char>(recogniser.lead())] = &recogniser;
    }
  }
  for (std::size_t byte = 0; byte < special_.size(); ++byte) special_[byte] = recognisers_[byte] != nullptr;
  special_[static_cast<unsigned char>(kTab)] = true;
}

bool LineScanner::HoldsCodeByte(std::string_view piece) const {
  const auto holds = [piece](char c) { return std::memchr(piece.data(), c, piece.size()) != nullptr; };
  return holds(kTab) || holds(kEscape) || (formats_.has(CodeFormat::CtrlA) && holds(kCtrlA)) ||
         (formats_.has(CodeFormat::Pipe) && holds('|')) || (formats_.has(CodeFormat::PcBoard) && holds('@'));
}

std::size_t LineScanner::SkipOpen(std::string_view piece) {
  const Open open = open_;
  open_ = Open::None;
  switch (open) {
    case Open::None:
      return 0;
    case Open::Line:
      open_ = Open::Line;
      return piece.size();
    case Open::String: {
      const StringEnd end = ReadControlStringEnd(piece, 0);
      if (end.open) KeepOpenString(piece);
      return end.length;
    }
    case Open::StringEscape:
      // With "\" the ESC that ended the piece before was the terminator's;
      // with any other byte the string ended at that ESC, a code of its own
      // that the end of the piece cut short.
      if (piece.empty()) open_ = Open::StringEscape;
      return !piece.empty() && piece[0] == '\\' ? 1 : 0;
    case Open::Sequence: {
      // Read on by the rules of a whole line, from the bytes that decide
      // how the sequence goes on. A sequence this long is no colour.
      std::string joined = openSequence_;
      joined.append(piece);
      const FoundCode found = kEscapeWithoutColour.read(joined);
      const std::size_t before = openSequence_.size();
      if (found.kind == FoundCode::Kind::OpenSequence) KeepOpenSequence(joined);
      return found.length - before;
    }
  }
  return 0;
}

void LineScanner::KeepOpenString(std::string_view piece) {
  open_ = !piece.empty() && piece.back() == kEscape ? Open::StringEscape : Open::String;
}

void LineScanner::KeepOpenSequence(std::string_view sequence) {
  // ESC and the byte after it tell an ESC "[" control sequence from ESC and
  // intermediate bytes; in a control sequence, a last intermediate byte
  // tells that no parameter byte may follow.
  open_ = Open::Sequence;
  openSequence_.assign(sequence.substr(0, 2));
  if (sequence.size() > 2 && InRange(sequence.back(), 0x20, 0x2F)) openSequence_.push_back(sequence.back());
}

void LineScanner::Scan(std::string_view piece, std::size_t origin, ShapedText& into) {
  std::string& cells = into.cells;
  std::size_t at = SkipOpen(piece);
  while (at < piece.size()) {
    const std::size_t start = at;
    while (at < piece.size() && !special_[static_cast<unsigned char>(piece[at])]) ++at;
    cells.append(piece.data() + start, at - start);
    if (at == piece.size()) break;
    const char c = piece[at];
    if (c == kTab) {
      cells.append(kTabStop - (origin + cells.size()) % kTabStop, ' ');
      ++at;
      continue;
    }
    FoundCode found = recognisers_[static_cast<unsigned char>(c)]->read(piece.substr(at));
    switch (found.kind) {
      case FoundCode::Kind::Text:
        cells.push_back(c);
        break;
      case FoundCode::Kind::Colour:
        found.change.column = static_cast<std::uint32_t>(cells.size());
        if (found.change.kind == ColourChange::Kind::Sequence) {
          found.change.offset = static_cast<std::uint32_t>(into.sequences.size());
          found.change.length = static_cast<std::uint32_t>(found.length);
          into.sequences.append(piece.substr(at, found.length));
        }
        into.changes.push_back(found.change);
        break;
      case FoundCode::Kind::Character:
        cells.push_back(found.character);
        break;
      case FoundCode::Kind::Blanks: {
        std::size_t count = found.blanks;
        if (found.blanksToRowEnd) count = std::min(count, kRowColumns - (origin + cells.size()) % kRowColumns);
        cells.append(count, ' ');
        break;
      }
      case FoundCode::Kind::LeftOut:
        leftOut_ |= static_cast<unsigned>(found.why);
        break;
      case FoundCode::Kind::LeftOutLine:
        leftOut_ |= static_cast<unsigned>(found.why);
        open_ = Open::Line;
        break;
      case FoundCode::Kind::OpenString:
        leftOut_ |= static_cast<unsigned>(found.why);
        KeepOpenString(piece);
        break;
      case FoundCode::Kind::OpenSequence:
        leftOut_ |= static_cast<unsigned>(found.why);
        KeepOpenSequence(piece.substr(at, found.length));
        break;
    }
    at += found.length;
  }
}

namespace {

// Each format by the name a command line gives it.
constexpr std::pair<std::string_view, CodeFormat> kFormatNames[] = {
    {"ansi", CodeFormat::Ansi},
    {"pipe", CodeFormat::Pipe},
    {"ctrl-a", CodeFormat::CtrlA},
    {"pcboard", CodeFormat::PcBoard},
};

std::optional<CodeFormat> FormatNamed(std::string_view name) {
  for (const auto& [formatName, format] : kFormatNames) {
    if (name == formatName) return format;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CodeFormats> CodeFormatsNamed(std::string_view list) {
  if (list == "none") return CodeFormats();
  CodeFormats formats;
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::optional<CodeFormat> format = FormatNamed(list.substr(0, comma));
    if (!format) return std::nullopt;
    formats = formats.with(*format);
    if (comma == std::string_view::npos) return formats;
    list.remove_prefix(comma + 1);
  }
}

std::optional<CodeFormat> BoardCodesNamed(std::string_view name) {
  // A board's own codes: every format but the ANSI sequences.
  const std::optional<CodeFormat> format = FormatNamed(name);
  if (format == CodeFormat::Ansi) return std::nullopt;
  return format;
}
