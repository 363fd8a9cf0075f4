#include "platform/text/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "platform/text/cp437.h"

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The length of the run of bytes below 128 at the start of `bytes`, eight
// at a time while there are eight.
std::size_t AsciiPrefix(const unsigned char* bytes, std::size_t size) {
  std::size_t length = 0;
  while (length + 8 <= size) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + length, 8);
    if ((word & kHighBits) != 0) break;
    length += 8;
  }
  while (length < size && bytes[length] < 0x80) ++length;
  return length;
}

}  // namespace

Utf8Lead Utf8LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1Fu)};
  if (byte == 0xE0) return {2, 0xA0, 0xBF, 0};
  if (byte == 0xED) return {2, 0x80, 0x9F, 0x0D};
  if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF, static_cast<char32_t>(byte & 0x0Fu)};
  if (byte == 0xF0) return {3, 0x90, 0xBF, 0};
  if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF, static_cast<char32_t>(byte & 0x07u)};
  if (byte == 0xF4) return {3, 0x80, 0x8F, 4};
  return {};
}

bool Utf8Check::feed(std::string_view text) {
  if (!valid_) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    if (needed_ == 0) {
      i += AsciiPrefix(bytes + i, size - i);
      if (i == size) break;
      sawNonAscii_ = true;
      const Utf8Lead lead = Utf8LeadOf(bytes[i]);
      if (lead.needed == 0) {
        valid_ = false;
        return false;
      }
      needed_ = lead.needed;
      lowest_ = lead.lowest;
      highest_ = lead.highest;
      ++i;
      continue;
    }
    const unsigned char byte = bytes[i];
    if (byte < lowest_ || byte > highest_) {
      valid_ = false;
      return false;
    }
    lowest_ = 0x80;
    highest_ = 0xBF;
    --needed_;
    ++i;
  }
  return true;
}

char Cp437ForCharacter(char32_t point) {
  const int code = UnicodeToCp437(point);
  return code >= 128 ? static_cast<char>(code) : '?';
}

Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const Utf8Lead lead = Utf8LeadOf(bytes[at]);
  if (lead.needed == 0 || text.size() - at <= static_cast<std::size_t>(lead.needed)) return {};
  char32_t point = lead.bits;
  for (int k = 1; k <= lead.needed; ++k) {
    const unsigned char byte = bytes[at + static_cast<std::size_t>(k)];
    if (byte < (k == 1 ? lead.lowest : 0x80) || byte > (k == 1 ? lead.highest : 0xBF)) return {};
    point = (point << 6) | (byte & 0x3Fu);
  }
  return {1 + static_cast<std::size_t>(lead.needed), point};
}

void AppendUtf8AsCp437(std::string_view text, std::string& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const std::size_t ascii = AsciiPrefix(bytes + i, size - i);
    out.append(text.data() + i, ascii);
    i += ascii;
    if (i == size) break;
    const Utf8Character character = Utf8CharacterAt(text, i);
    if (character.length == 0) {
      out.push_back(text[i]);
      ++i;
    } else {
      out.push_back(Cp437ForCharacter(character.point));
      i += character.length;
    }
  }
}

bool IsUtf8BeyondAscii(std::string_view bytes) {
  Utf8Check check;
  check.feed(bytes);
  return check.complete() && check.sawNonAscii();
}

std::string TextForCp437Screen(std::string_view text) {
  if (!IsUtf8BeyondAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  AppendUtf8AsCp437(text, out);
  return out;
}

bool StartsWithByteOrderMark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }
