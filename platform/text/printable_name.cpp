#include "platform/text/printable_name.h"

#include "platform/text/utf8_text.h"

namespace {

// One character of a name: its bytes, and the escape it is shown as (empty
// when it is shown as it is).
struct Piece {
  std::size_t length = 1;
  std::string escape;
};

std::string HexEscape(unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

// The length of the valid UTF-8 character at the start of `text`, whose
// first byte is above 127; 0 when no valid character starts there.
std::size_t Utf8CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  Utf8Check check;
  return check.feed(text.substr(0, length)) && check.complete() ? length : 0;
}

Piece PieceAt(std::string_view name, std::size_t at) {
  const std::string_view rest = name.substr(at);
  const auto byte = static_cast<unsigned char>(rest[0]);
  if (byte == '\n') return {1, "\\n"};
  if (byte == '\r') return {1, "\\r"};
  if (byte == '\t') return {1, "\\t"};
  if (byte < 32 || byte == 127) return {1, HexEscape(byte)};
  if (byte < 128) return {1, {}};
  const std::size_t length = Utf8CharacterLength(rest);
  if (length == 0) return {1, HexEscape(byte)};
  // U+0080 to U+009F are C2 80 to C2 9F.
  const auto second = static_cast<unsigned char>(rest[1]);
  if (byte == 0xC2 && second < 0xA0) return {2, HexEscape(byte) + HexEscape(second)};
  return {length, {}};
}

// Whether a backslash before `at` would be read as the start of an escape.
bool ReadsAsEscape(std::string_view name, std::size_t at) {
  if (at >= name.size()) return false;
  switch (name[at]) {
    case '\\':
    case 'n':
    case 'r':
    case 't':
    case 'x':
      return true;
    default:
      return !PieceAt(name, at).escape.empty();
  }
}

}  // namespace

std::string PrintableName(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const Piece piece = PieceAt(name, at);
    if (!piece.escape.empty()) {
      shown += piece.escape;
    } else if (name[at] == '\\' && ReadsAsEscape(name, at + 1)) {
      shown += "\\\\";
    } else {
      shown.append(name.substr(at, piece.length));
    }
    at += piece.length;
  }
  return shown;
}
