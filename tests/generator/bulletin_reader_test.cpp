#include "generator/bulletin_reader.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/failure.h"
#include "platform/file_reader.h"

namespace {

std::vector<std::string> LinesOf(const std::string& bytes) {
  BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, bytes, "text"));
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.ReadTextLine()) lines.push_back(*line);
  return lines;
}

TEST(BulletinReader, LineEndsAndTheEndOfTheText) {
  using L = std::vector<std::string>;
  const struct {
    const char* name;
    std::string bytes;
    L lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", L{"a", "b"}},
      {"CR alone", "a\rb\r", L{"a", "b"}},
      {"LF alone", "a\nb\n", L{"a", "b"}},
      {"one LF belongs to the CR", "a\r\n\nb", L{"a", "", "b"}},
      {"LF CR is two ends", "a\n\rb", L{"a", "", "b"}},
      {"last line without end", "a\r\nlast", L{"a", "last"}},
      {"empty text", "", L{}},
      {"one empty line", "\r\n", L{""}},
      {"Ctrl-Z ends the text",
       "a\r\nb\x1a"
       "c\r\n",
       L{"a", "b"}},
      {"Ctrl-Z at a line start",
       "a\r\n\x1a"
       "b\r\n",
       L{"a"}},
      {"NUL, tab and 8-bit bytes kept", std::string("\0\t\xB0\x1b", 4) + "\r\n",
       L{std::string("\0\t\xB0\x1b", 4)}},
      {"exactly 255", std::string(255, 'x') + "\r\nnext\r\n", L{std::string(255, 'x'), "next"}},
      {"300 in two pieces", std::string(255, 'x') + std::string(45, 'y') + "\r\n",
       L{std::string(255, 'x'), std::string(45, 'y')}},
      {"510 in exactly two", std::string(510, 'z') + "\n", L{std::string(255, 'z'), std::string(255, 'z')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LinesOf(c.bytes), c.lines);
  }
}

TEST(BulletinReader, AHugeLineIsReadInPiecesWithoutHoldingIt) {
  // Ten megabytes without a line end: pieces of 255, the last shorter.
  const std::size_t size = 10u * 1024 * 1024;
  BulletinReader reader(
      std::make_unique<TextFileReader>(TextFileReader::InMemory{}, std::string(size, 'g'), "huge"));
  std::size_t pieces = 0;
  std::size_t total = 0;
  while (std::optional<std::string> line = reader.ReadTextLine()) {
    ASSERT_LE(line->size(), kMaxTextLine);
    ++pieces;
    total += line->size();
  }
  EXPECT_EQ(total, size);
  EXPECT_EQ(pieces, (size + 254) / 255);
}

}  // namespace
