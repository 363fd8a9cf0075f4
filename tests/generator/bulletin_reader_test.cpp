#include "generator/bulletin_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>

#include "platform/process/failure.h"
#include "platform/files/file_reader.h"
#include "platform/text/utf8_text.h"
#include "platform/text/vector_instructions.h"
#include "support/harness.h"

using namespace std::string_literals;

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

TEST(BulletinReader, LinesOfEveryLengthFromEveryStartComeBackWhole) {
  // Lines of 0 to 140 characters, each ended by CR LF, LF or CR, so that
  // their starts and ends fall on every place of the 64-bit words of marks
  // the reader cuts lines from, some with a control character, "|" or "@"
  // at the start, in the middle or last: the pieces and their numbers are
  // those of the rules read byte by byte, and a piece with such a byte is
  // said to hold one.
  const std::string ends[] = {"\r\n", "\n", "\r"};
  const std::string marks[] = {"\t", "|", "@", "\x01"};
  std::string text;
  for (std::size_t length = 0; length <= 140; ++length) {
    for (std::size_t kind = 0; kind < 6; ++kind) {
      std::string line;
      for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('a' + (i + kind) % 26);
      const std::size_t place[] = {0, length / 2, length - 1};
      if (length > 0 && kind < 3) line.replace(place[kind], 1, marks[(length + kind) % 4]);
      text += line + ends[(length + kind) % 3];
    }
  }
  const std::vector<std::string> expected = ReadByteByByte(text);
  BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, text, "text"));
  std::string_view line;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "line " << i + 1);
    ASSERT_TRUE(reader.ReadTextLine(line));
    EXPECT_EQ(line, expected[i]);
    EXPECT_EQ(reader.lineNumber(), static_cast<long>(i + 1));
    const bool holds = std::any_of(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == '|' || c == '@';
    });
    EXPECT_TRUE(!holds || reader.lineHasSpecial());
  }
  EXPECT_FALSE(reader.ReadTextLine(line));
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

TEST(BulletinReader, TextsAreUtf8OnlyWhenValidThroughout) {
  using L = std::vector<std::string>;
  const std::string e = "\xC3\xA9";  // é in UTF-8; 130 in code page 437
  const std::string colour = "\x1b[1;33m";
  const struct {
    const char* name;
    std::string bytes;
    L lines;
    TextEncoding encoding;
  } cases[] = {
      {"plain ASCII", "news\r\n\tand more\r\n", L{"news", "\tand more"}, TextEncoding::Undecided},
      {"accents and box drawing", "caf" + e + "\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n",
       L{"caf\x82", "\xC9\xCD\xBB"}, TextEncoding::Utf8},
      {"unmappable", "5 \xE2\x82\xAC\n", L{"5 ?"}, TextEncoding::Utf8},
      {"byte-order mark dropped", "\xEF\xBB\xBFhi " + e + "\r\n", L{"hi \x82"}, TextEncoding::Utf8},
      {"byte-order mark alone", "\xEF\xBB\xBF", L{}, TextEncoding::Utf8},
      {"byte-order mark on an empty line", "\xEF\xBB\xBF\r\nx", L{"", "x"}, TextEncoding::Utf8},
      {"a mark later is no mark", "a\r\n\xEF\xBB\xBF", L{"a", "?"}, TextEncoding::Utf8},
      {"code page 437 unchanged", "\xC9\xCD\xBB caf\x82\r\n", L{"\xC9\xCD\xBB caf\x82"}, TextEncoding::Cp437},
      {"one bad byte keeps every line as it is", "caf" + e + "\r\nok\r\nbad \xFF\r\n",
       L{"caf" + e, "ok", "bad \xFF"}, TextEncoding::Cp437},
      {"code page 437 with a mark", "\xEF\xBB\xBF\xC9\r\n", L{"\xEF\xBB\xBF\xC9"}, TextEncoding::Cp437},
      {"Ctrl-Z ends a UTF-8 text", "a" + e + "\x1a" + e + "\r\n", L{"a\x82"}, TextEncoding::Utf8},
      {"what follows Ctrl-Z does not count", "a" + e + "\x1a\xFF", L{"a\x82"}, TextEncoding::Utf8},
      {"a character after Ctrl-Z decides nothing", "ab\x1a\xC3\xA9", L{"ab"}, TextEncoding::Undecided},
      {"255 characters, not bytes",
       [&] {
         std::string line;
         for (int i = 0; i < 300; ++i) line += e;
         return line + "\r\n";
       }(),
       L{std::string(255, '\x82'), std::string(45, '\x82')}, TextEncoding::Utf8},
      {"a piece ends before a colour sequence", std::string(250, 'x') + colour + "word\r\n",
       L{std::string(250, 'x'), colour + "word"}, TextEncoding::Undecided},
      {"also in UTF-8", e + std::string(249, 'x') + colour + "word\r\n",
       L{"\x82" + std::string(249, 'x'), colour + "word"}, TextEncoding::Utf8},
      {"a finished sequence stays", std::string(245, 'x') + colour + "ab\r\n",
       L{std::string(245, 'x') + colour + "ab"}, TextEncoding::Undecided},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, c.bytes, "text"));
    L lines;
    while (std::optional<std::string> line = reader.ReadTextLine()) lines.push_back(*line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.encoding(), c.encoding);
  }
}

TEST(BulletinReader, TheWholeFileDecidesEvenFarBeyondTheFirstCharacter) {
  // The first character above 127 in the second buffer load, a byte that is
  // not UTF-8 in the fourth: every line stays as it is. Without that byte
  // the text is UTF-8 from its first line on.
  std::string filler;
  while (filler.size() < 100000) filler += "a plain line of the weekly news\r\n";
  const std::string accent = "caf\xC3\xA9\r\n";
  TempDir dir;
  for (const bool bad : {true, false}) {
    SCOPED_TRACE(bad ? "bad byte at the end" : "valid throughout");
    const std::string text = filler + accent + filler + filler + (bad ? "\x82\r\n" : "end\r\n");
    dir.write("TEXT", text);
    BulletinReader reader((dir.path() / "TEXT").string());
    std::string joined;
    std::string_view line;
    while (reader.ReadTextLine(line)) {
      joined.append(line);
      joined += "\r\n";
    }
    std::string expected = text;
    if (!bad) expected.replace(filler.size(), accent.size(), "caf\x82\r\n");
    EXPECT_TRUE(joined == expected);
    EXPECT_EQ(reader.encoding(), bad ? TextEncoding::Cp437 : TextEncoding::Utf8);
  }
}

TEST(BulletinReader, APipeIsClassifiedAsAWholeToo) {
  TempDir dir;
  const std::string fifo = (dir.path() / "FIFO").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string text;
  while (text.size() < 200000) text += "line\r\n";
  text += "\xC3\xA9\r\n";
  // Should the reader fail, the writer must still be able to end: a broken
  // pipe becomes a write error rather than the end of the test program, and
  // the rest of the text is drained before the thread is joined.
  const auto oldPipeAction = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    out << text;
  });
  std::size_t lines = 0;
  std::string last;
  try {
    BulletinReader reader(fifo);
    while (std::optional<std::string> line = reader.ReadTextLine()) {
      ++lines;
      last = *line;
    }
  } catch (const std::exception& failure) {
    ADD_FAILURE() << "reading the pipe failed: " << failure.what();
    std::ifstream rest(fifo, std::ios::binary);
    rest.ignore(std::numeric_limits<std::streamsize>::max());
  }
  writer.join();
  std::signal(SIGPIPE, oldPipeAction);
  EXPECT_EQ(lines, 200000 / 6 + 2);
  EXPECT_EQ(last, "\x82");
}

TEST(BulletinReader, Utf8LinesAcrossTheEndsOfBufferLoadsComeBackWhole) {
  // As above for a UTF-8 text, with characters of two and three bytes cut
  // by the boundary: the lines are those of the decoded text.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  const std::vector<std::string> tails = {"\xC3\xA9\r\nnext\r\n", "x\xE2\x95\x90y\r\n",
                                          accents.substr(0, 510) + "\r\nafter", accents + "\r\n",
                                          "\xE2\x95\x90\x1a"};
  std::string after;
  for (int i = 0; i < 4000; ++i) after += "after the tail \xE2\x94\x80 " + std::to_string(i) + "\r\n";
  TempDir dir;
  for (const std::string& tail : tails) {
    for (std::size_t back = 0; back <= 260; back += (back < 5 ? 1 : 51)) {
      const std::string text = TextWithTailAt(65536 - back, tail) + after;
      SCOPED_TRACE(::testing::Message() << "tail at " << 65536 - back << ": " << tail.substr(0, 8));
      dir.write("TEXT", text);
      BulletinReader reader((dir.path() / "TEXT").string());
      std::vector<std::string> lines;
      std::string_view line;
      while (reader.ReadTextLine(line)) lines.emplace_back(line);
      std::string decoded;
      AppendUtf8AsCp437(text, decoded);
      ASSERT_EQ(lines, ReadByteByByte(decoded));
      ASSERT_EQ(reader.encoding(), TextEncoding::Utf8);
    }
  }
}

TEST(BulletinReader, APipeBeyondTheLookAheadIsJudgedAsAWhole) {
  // A pipe longer than the reader keeps in memory is judged by all of its
  // bytes, as the same bytes in a file are: one byte far on that is not
  // UTF-8 makes the whole text code page 437, and a text valid to its end
  // is UTF-8 to its end.
  const std::string filler(70, 'f');
  const std::size_t fillerLines = TextFileReader::kLookAheadLimit / 72 + 1000;
  for (const std::string last : {"bad \xFF", "good \xE2\x95\x90"}) {
    SCOPED_TRACE(last);
    TempDir dir;
    const std::string fifo = (dir.path() / "FIFO").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text = "caf\xC3\xA9\r\n";
    for (std::size_t i = 0; i < fillerLines; ++i) text += filler + "\r\n";
    text += last + "\r\n";
    dir.write("TEXT", text);
    const auto readAll = [&](BulletinReader& reader) {
      std::vector<std::string> lines;
      while (std::optional<std::string> line = reader.ReadTextLine()) {
        if (*line != filler) lines.push_back(*line);
      }
      return lines;
    };
    BulletinReader fromFile((dir.path() / "TEXT").string());
    const std::vector<std::string> fileLines = readAll(fromFile);
    std::thread writer([&] {
      std::ofstream out(fifo, std::ios::binary);
      out << text;
    });
    BulletinReader fromPipe(fifo);
    const std::vector<std::string> pipeLines = readAll(fromPipe);
    writer.join();
    EXPECT_EQ(pipeLines, fileLines);
    EXPECT_EQ(fromPipe.encoding(), fromFile.encoding());
    EXPECT_EQ(fromPipe.encoding(), last.starts_with("bad") ? TextEncoding::Cp437 : TextEncoding::Utf8);
    EXPECT_EQ(pipeLines.size(), 2u);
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

TEST(BulletinReader, PiecesNeverCutACode) {
  // Lines of nothing but codes, long enough to cross many ends of the
  // reader's buffer loads, in a code page 437 and in a UTF-8 text: every
  // piece holds whole codes, and together all of them.
  TempDir dir;
  for (const std::string code : {"\x1b[1m", "\x1b[0;1;33;44m", "|14", "@X1F", "\x01R", "\x1b[?1049h"}) {
    for (const std::string first : {"news", "caf\xC3\xA9"}) {
      SCOPED_TRACE(::testing::Message() << code.substr(1) << " after " << first);
      const std::size_t count = 300000 / code.size();
      std::string line;
      for (std::size_t i = 0; i < count; ++i) line += code;
      dir.write("TEXT", first + "\r\n" + line + "\r\nlast\r\n");
      BulletinReader reader((dir.path() / "TEXT").string());
      std::string_view piece;
      ASSERT_TRUE(reader.ReadTextLine(piece));
      std::size_t codes = 0;
      while (reader.ReadTextLine(piece) && reader.lineNumber() == 2) {
        ASSERT_LE(piece.size(), kMaxTextLine);
        ASSERT_EQ(piece.size() % code.size(), 0u) << "a piece of " << piece.size();
        ASSERT_EQ(piece.substr(0, code.size()), code);
        codes += piece.size() / code.size();
      }
      EXPECT_EQ(codes, count);
      EXPECT_EQ(piece, "last");
    }
  }
}

}  // namespace

TEST(BulletinReader, PiecesOfALongLineShareItsNumberInTheText) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<long> numbers;  // of every piece read
  } cases[] = {
      {"CR LF, LF, CR", "a\r\nb\nc\rd", {1, 2, 3, 4}},
      {"empty lines count", "\r\n\r\nx\r\n", {1, 2, 3}},
      {"exactly 255 ends its line", std::string(255, 'x') + "\r\nnext\r\n", {1, 2}},
      {"300 in two pieces", "a\r\n" + std::string(300, 'x') + "\r\nb\r\n", {1, 2, 2, 3}},
      {"510 in exactly two", std::string(510, 'z') + "\nlast", {1, 1, 2}},
      {"a long last line", "a\r\n" + std::string(600, 'y'), {1, 2, 2, 2}},
      {"UTF-8 in pieces", "\xC3\xA9\r\n" + std::string(300, 'x') + "\xC3\xA9\r\nb", {1, 2, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, c.bytes, "text"));
    std::vector<long> numbers;
    while (reader.ReadTextLine()) numbers.push_back(reader.lineNumber());
    EXPECT_EQ(numbers, c.numbers);
  }
}

namespace {

// What a reader hands out, piece by piece, with what it says of each.
struct ReadPiece {
  std::string bytes;
  long line = 0;
  bool goesOn = false;
  bool special = false;
  bool operator==(const ReadPiece&) const = default;
};

std::vector<ReadPiece> PiecesOf(const std::string& path, TextEncoding& encoding) {
  BulletinReader reader(path);
  std::vector<ReadPiece> pieces;
  std::string_view piece;
  while (reader.ReadTextLine(piece)) {
    pieces.push_back({std::string(piece), reader.lineNumber(), reader.lineGoesOn(), reader.lineHasSpecial()});
  }
  encoding = reader.encoding();
  return pieces;
}

// Texts of random lines from bytes that end plain runs and bytes that do
// not, some of them longer than a piece or a buffer load.
std::string RandomText(unsigned seed, std::size_t size, const std::vector<std::string>& alphabet) {
  std::uint64_t state = seed * 0x9E3779B97F4A7C15ULL + 1;
  const auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::string text;
  while (text.size() < size) {
    const std::uint64_t roll = next();
    if (roll % 97 == 0) {
      text.append(300 + roll % 700, 'w');
    } else {
      text += alphabet[roll % alphabet.size()];
    }
  }
  return text;
}

}  // namespace

TEST(BulletinReader, EveryVectorLevelCutsTheSameLines) {
  // The same texts read with every level of vector instructions this
  // processor has give the same pieces, numbers and notes as plain C++; a
  // piece that holds a control character, "|" or "@" is always said to.
  const std::vector<std::string> plain = {"a", "b", "c", " ", "news", "\r\n", "\n", "\r", "\t", "|",
                                          "@", "\x01", "\x1b[1;33m", "|14", "@X1F", "\0"s};
  std::vector<std::string> accents = plain;
  accents.insert(accents.end(), {"caf\xC3\xA9", "\xE2\x95\x90"});
  std::vector<std::string> boxes = plain;
  boxes.insert(boxes.end(), {"\xC9\xCD\xBB", "caf\x82"});
  std::vector<std::string> ending = plain;
  ending.push_back("\x1a");
  const struct {
    const char* name;
    const std::vector<std::string>& alphabet;
    std::size_t size;
  } kinds[] = {
      {"ASCII", plain, 200000}, {"UTF-8", accents, 200000}, {"code page 437", boxes, 200000},
      {"Ctrl-Z", ending, 5000}, {"short", plain, 70},
  };
  TempDir dir;
  const std::string path = (dir.path() / "TEXT").string();
  for (const auto& kind : kinds) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(::testing::Message() << kind.name << ", seed " << seed);
      dir.write("TEXT", RandomText(seed, kind.size, kind.alphabet));
      TextEncoding scalarEncoding = TextEncoding::Undecided;
      std::vector<ReadPiece> scalar;
      {
        VectorLevelOverride level(VectorLevel::Scalar);
        scalar = PiecesOf(path, scalarEncoding);
      }
      ASSERT_FALSE(scalar.empty());
      for (const ReadPiece& piece : scalar) {
        const bool holds = std::any_of(piece.bytes.begin(), piece.bytes.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || c == '|' || c == '@';
        });
        ASSERT_TRUE(!holds || piece.special) << piece.bytes;
      }
      for (const VectorLevel vector : {VectorLevel::Sse2, VectorLevel::Avx2}) {
        if (!VectorLevelAvailable(vector)) continue;
        SCOPED_TRACE(VectorLevelName(vector));
        VectorLevelOverride level(vector);
        TextEncoding encoding = TextEncoding::Undecided;
        EXPECT_TRUE(PiecesOf(path, encoding) == scalar);
        EXPECT_EQ(encoding, scalarEncoding);
      }
    }
  }
}

TEST(BulletinReader, TheFirstByteThatIsNotUtf8IsLocatedOnce) {
  const struct {
    const char* name;
    std::string bytes;
    std::optional<TextPosition> at;
  } cases[] = {
      {"a Latin-1 accent", "Caf\xE9\r\n", TextPosition{1, 4}},
      {"characters before it count once", "ok\r\nna\xC3\xAFve caf\xE9 au lait\r\n", TextPosition{2, 10}},
      {"every kind of line end", "a\nb\rc\r\n\r\n\xFF", TextPosition{5, 1}},
      {"a character left unfinished", "\xC3\xA9\r\nab\xE2\x95", TextPosition{2, 3}},
      {"cut short by a line end", "\xC3\xA9 \xC3\r\n", TextPosition{1, 3}},
      {"a stray continuation byte", "ab\xA9", TextPosition{1, 3}},
      {"a surrogate", "x\xED\xA0\x80", TextPosition{1, 2}},
      {"an overlong form", "\xC0\xAF", TextPosition{1, 1}},
      {"pieces of a long line share its column count", std::string(300, 'x') + "\xFF", TextPosition{1, 301}},
      {"far beyond the first character", "\xC3\xA9\r\n" + std::string(200000, 'y') + "\r\nz\x82",
       TextPosition{3, 2}},
      {"valid UTF-8", "caf\xC3\xA9\r\n", std::nullopt},
      {"plain ASCII", "news\r\n", std::nullopt},
      {"after Ctrl-Z nothing counts", "\xC3\xA9\x1a\xFF", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, c.bytes, "text"));
    std::optional<TextPosition> told;
    while (reader.ReadTextLine()) {
      if (const auto at = reader.TakeFirstNotUtf8()) {
        ASSERT_FALSE(told) << "told twice";
        told = at;
      }
    }
    ASSERT_EQ(told.has_value(), c.at.has_value());
    if (!told) continue;
    EXPECT_EQ(told->line, c.at->line);
    EXPECT_EQ(told->column, c.at->column);
    EXPECT_EQ(reader.encoding(), TextEncoding::Cp437);
  }
}
