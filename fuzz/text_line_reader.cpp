// The bulletin text reader over arbitrary bytes: lines of at most 255
// characters, never a line end or Ctrl-Z inside a line, and no character
// lost before the first Ctrl-Z except line ends: every byte of a code page
// 437 text, and every character of a UTF-8 text (each becomes one code page
// 437 code; a byte-order mark at the start is dropped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "generator/bulletin_reader.h"
#include "platform/file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, bytes, "fuzz"));
  std::size_t kept = 0;
  while (std::optional<std::string> line = reader.ReadTextLine()) {
    if (line->size() > kMaxTextLine) std::abort();
    if (line->find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos) std::abort();
    kept += line->size();
  }
  const bool utf8 = reader.encoding() == TextEncoding::Utf8;
  std::size_t expected = 0;
  for (char c : bytes) {
    if (c == '\x1a') break;
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (c != '\r' && c != '\n' && !(utf8 && continuation)) ++expected;
  }
  if (utf8 && bytes.rfind("\xEF\xBB\xBF", 0) == 0) --expected;
  if (kept != expected) std::abort();
  return 0;
}
