#include "generator/bulletin_reader.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/failure.h"
#include "platform/file_reader.h"
#include "support/harness.h"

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

// The reading rules one byte at a time, with nothing buffered: what every
// way of buffering must agree with.
std::vector<std::string> ReadByteByByte(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] != '\x1a') {
    std::string line;
    while (i < bytes.size() && line.size() < kMaxTextLine && bytes[i] != '\r' && bytes[i] != '\n' &&
           bytes[i] != '\x1a') {
      line += bytes[i++];
    }
    if (i < bytes.size() && bytes[i] == '\r') {
      ++i;
      if (i < bytes.size() && bytes[i] == '\n') ++i;
    } else if (i < bytes.size() && bytes[i] == '\n') {
      ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

// Filler lines so that `tail` starts at byte `offset` of the text.
std::string TextWithTailAt(std::size_t offset, const std::string& tail) {
  std::string text;
  while (offset - text.size() >= 100) text += std::string(98, 'f') + "\r\n";
  const std::size_t rest = offset - text.size();
  if (rest == 1) text += "\r";
  if (rest >= 2) text += std::string(rest - 2, 'g') + "\r\n";
  return text + tail;
}

TEST(BulletinReader, LinesAcrossTheEndsOfBufferLoadsComeBackWhole) {
  // Line ends, longest pieces and Ctrl-Z put around the first and second
  // 64 KiB boundaries of the file reader's buffer, read from a real file.
  const std::string longest(255, 'L');
  const std::vector<std::string> tails = {
      "\r\nnext\r\n",       "\rnext",         "\nnext\r\n", "ab\r\n\r\n",  longest + "\r\nafter\r\n",
      longest + "more\r\n", longest + "\x1a", "last",       "\x1atrailing"};
  std::string after;
  for (int i = 0; i < 4000; ++i) after += "after the tail " + std::to_string(i) + "\r\n";
  ASSERT_GT(after.size(), 65536u);
  TempDir dir;
  for (std::size_t boundary : {std::size_t{65536}, std::size_t{131072}}) {
    for (const std::string& tail : tails) {
      for (std::size_t back = 0; back <= 260; back += (back < 4 ? 1 : 64)) {
        // Text enough after the tail that the next load fills the whole
        // buffer: a line still pointing into it would show other bytes.
        const std::string text = TextWithTailAt(boundary - back, tail) + after;
        SCOPED_TRACE(::testing::Message() << "tail at " << boundary - back << ": " << tail.substr(0, 8));
        dir.write("TEXT", text);
        BulletinReader reader((dir.path() / "TEXT").string());
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.ReadTextLine(line)) lines.emplace_back(line);
        ASSERT_EQ(lines, ReadByteByByte(text));
      }
    }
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
