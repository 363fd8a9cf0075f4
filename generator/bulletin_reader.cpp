#include "generator/bulletin_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/file_reader.h"

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 26;  // Ctrl-Z

bool EndsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kEndOfText; }

// Eight bytes at a time: a word holds a byte equal to c exactly when the
// word XOR (c repeated) holds a zero byte, which ZeroBytes shows as nonzero.
// The word that holds one is then looked at byte by byte.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
constexpr std::uint64_t ZeroBytes(std::uint64_t word) { return (word - kOnes) & ~word & kHighs; }

// How many bytes from the start of `bytes` (at most `limit`) hold ordinary
// characters, that is, come before the first CR, LF or Ctrl-Z.
std::size_t OrdinaryPrefix(const char* bytes, std::size_t limit) {
  std::size_t length = 0;
  while (length + 8 <= limit) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + length, 8);
    const std::uint64_t found = ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(kCarriageReturn))) |
                                ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(kLineFeed))) |
                                ZeroBytes(word ^ (kOnes * static_cast<unsigned char>(kEndOfText)));
    if (found != 0) break;
    length += 8;
  }
  while (length < limit && !EndsLine(bytes[length])) ++length;
  return length;
}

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
    : reader_(std::make_unique<TextFileReader>(hostPath, ReadSource::Stream)) {}

BulletinReader::BulletinReader(std::unique_ptr<TextFileReader> reader) : reader_(std::move(reader)) {}

BulletinReader::~BulletinReader() = default;

std::optional<std::string> BulletinReader::ReadTextLine() {
  std::string_view line;
  if (!ReadTextLine(line)) return std::nullopt;
  return std::string(line);
}

bool BulletinReader::ReadTextLine(std::string_view& line) {
  line = std::string_view();
  if (ended_) return false;
  TextFileReader& in = *reader_;
  const int first = in.peek();
  if (first < 0 || first == kEndOfText) {
    ended_ = true;
    return false;
  }
  // Most lines lie whole in the reader's buffer and are handed out from
  // there; a line that crosses the end of a buffer load is gathered in
  // pieceStore_.
  pieceStore_.clear();
  bool gathered = false;
  for (;;) {
    const std::string_view chunk = in.buffered();
    if (chunk.empty()) {
      // The last line needs no line end; the next call reports the end.
      ended_ = true;
      line = pieceStore_;
      return true;
    }
    const std::size_t limit = std::min(chunk.size(), kMaxTextLine - pieceStore_.size());
    const std::size_t length = OrdinaryPrefix(chunk.data(), limit);
    const bool longest = pieceStore_.size() + length == kMaxTextLine;
    if (length == chunk.size() && !longest) {
      // The buffer load ends inside the line: keep this part, read on.
      pieceStore_.append(chunk.data(), length);
      gathered = true;
      in.skip(length);
      continue;
    }
    const bool endOfText = length < chunk.size() && chunk[length] == kEndOfText;
    if (gathered || length + 1 >= chunk.size()) {
      // Taking the line end may refill the buffer, which a view into it
      // would not survive.
      pieceStore_.append(chunk.data(), length);
      line = pieceStore_;
    } else {
      line = chunk.substr(0, length);
    }
    in.skip(length);
    if (endOfText) {
      ended_ = true;
      return true;
    }
    // After a piece of the longest length a line end is taken when one
    // follows; otherwise the rest of the line comes as the next line.
    if (chunk.size() - length >= 2) {
      // The whole line end is in the buffer: taken without a read.
      const char end = chunk[length];
      if (end == kCarriageReturn) {
        in.skip(chunk[length + 1] == kLineFeed ? 2 : 1);
      } else if (end == kLineFeed) {
        in.skip(1);
      }
      return true;
    }
    TakeLineEnd(in);
    return true;
  }
}
