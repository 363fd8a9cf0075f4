// The bulletin text reader over arbitrary bytes: lines of at most 255
// characters, never a line end or Ctrl-Z inside a line, and no character
// lost before the first Ctrl-Z except line ends (and, in a text read as
// UTF-8, its byte-order mark): a byte each for a code page 437 text, a
// character each for a UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "generator/bulletin_reader.h"
#include "platform/files/file_reader.h"
#include "platform/text/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, bytes, "fuzz"));
  std::size_t kept = 0;
  while (std::optional<std::string> line = reader.ReadTextLine()) {
    if (line->size() > kMaxTextLine) std::abort();
    if (line->find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos) std::abort();
    kept += line->size();
  }
  std::string text = bytes;
  if (reader.encoding() == TextEncoding::Utf8) {
    text.clear();
    AppendUtf8AsCp437(StartsWithByteOrderMark(bytes) ? bytes.substr(kByteOrderMarkLength) : bytes, text);
  }
  std::size_t expected = 0;
  for (char c : text) {
    if (c == '\x1a') break;
    if (c != '\r' && c != '\n') ++expected;
  }
  if (kept != expected) std::abort();
  return 0;
}
