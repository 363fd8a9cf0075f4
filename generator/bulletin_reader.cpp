#include "generator/bulletin_reader.h"

#include <algorithm>
#include <array>

#include "platform/file_reader.h"

namespace {
constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kEndOfText = 26;  // Ctrl-Z

// The bytes that end the ordinary characters of a line.
constexpr std::array<bool, 256> kEndsLine = [] {
  std::array<bool, 256> ends{};
  ends[kCarriageReturn] = true;
  ends[kLineFeed] = true;
  ends[kEndOfText] = true;
  return ends;
}();
// Takes one line end if one follows: CR LF, a lone CR or a lone LF (a text
// with LF-only line ends).
void TakeLineEnd(TextFileReader& in) {
  const int next = in.peek();
  if (next == kCarriageReturn) {
    in.get();
    if (in.peek() == kLineFeed) in.get();
  } else if (next == kLineFeed) {
    in.get();
  }
}

}  // namespace

BulletinReader::BulletinReader(const std::string& hostPath)
    : reader_(std::make_unique<TextFileReader>(hostPath)) {}

BulletinReader::BulletinReader(std::unique_ptr<TextFileReader> reader) : reader_(std::move(reader)) {}

BulletinReader::~BulletinReader() = default;

std::optional<std::string> BulletinReader::ReadTextLine() {
  std::string line;
  if (!ReadTextLine(line)) return std::nullopt;
  return line;
}

bool BulletinReader::ReadTextLine(std::string& line) {
  line.clear();
  if (ended_) return false;
  TextFileReader& in = *reader_;
  const int first = in.peek();
  if (first < 0 || first == kEndOfText) {
    ended_ = true;
    return false;
  }
  for (;;) {
    const std::string_view chunk = in.buffered();
    if (chunk.empty()) {
      // The last line needs no line end; the next call reports the end.
      ended_ = true;
      return true;
    }
    // Take the ordinary characters of this buffer load, at most up to the
    // longest line.
    const std::size_t limit = std::min(chunk.size(), kMaxTextLine - line.size());
    std::size_t length = 0;
    while (length < limit && !kEndsLine[static_cast<unsigned char>(chunk[length])]) ++length;
    line.append(chunk.data(), length);
    in.skip(length);
    if (line.size() == kMaxTextLine) {
      // A line of exactly this length still ends with its own line end; a
      // longer one goes on as the next line from the following character.
      TakeLineEnd(in);
      return true;
    }
    if (length < chunk.size()) {
      if (chunk[length] == static_cast<char>(kEndOfText)) {
        ended_ = true;
        return true;
      }
      TakeLineEnd(in);
      return true;
    }
  }
}
