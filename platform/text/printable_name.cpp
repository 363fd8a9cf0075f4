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

Piece PieceAt(std::string_view name, std::size_t at) {
  const std::string_view rest = name.substr(at);
  const auto byte = static_cast<unsigned char>(rest[0]);
  if (byte == '\n') return {1, "\\n"};
  if (byte == '\r') return {1, "\\r"};
  if (byte == '\t') return {1, "\\t"};
  if (byte < 32 || byte == 127) return {1, HexEscape(byte)};
  if (byte < 128) return {1, {}};
  const std::size_t length = Utf8CharacterAt(name, at).length;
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
