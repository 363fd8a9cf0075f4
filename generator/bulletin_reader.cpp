#include "generator/bulletin_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/file_reader.h"
#include "platform/text/utf8_text.h"

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr char kEscape = 27;

bool EndsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kEndOfText; }

// Eight bytes at a time: BytesBelow32 is nonzero exactly when the word
// holds a byte below 32 (a control character, line ends among them). Such
// a word is then looked at byte by byte; words of ordinary characters,
// most of every text, pass with a few operations.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
constexpr std::uint64_t BytesBelow32(std::uint64_t word) { return (word - kOnes * 0x20) & ~word & kHighs; }

// How many bytes from the start of `bytes` (at most `limit`) hold ordinary
// characters, that is, come before the first CR, LF or Ctrl-Z. `control`
// is set when they hold another control character (a tab, an ESC ...).
std::size_t OrdinaryPrefix(const char* bytes, std::size_t limit, bool& control) {
  std::size_t length = 0;
  for (;;) {
    while (length + 8 <= limit) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + length, 8);
      if (BytesBelow32(word) != 0) break;
      length += 8;
    }
    const std::size_t wordEnd = std::min(length + 8, limit);
    for (; length < wordEnd; ++length) {
      const char c = bytes[length];
      if (static_cast<unsigned char>(c) < 0x20) {
        if (EndsLine(c)) return length;
        control = true;
      }
    }
    if (length >= limit) return length;
  }
}

bool HasByteAbove127(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    if ((word & kHighs) != 0) return true;
  }
  for (; at < bytes.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) >= 0x80) return true;
  }
  return false;
}

// Where a piece of the longest length ends so that it does not cut a colour
// sequence in two: before an ESC near its end that only "[", digits and ";"
// follow. `end` when there is none, or when the ESC is at `from` (the piece
// would otherwise give nothing of its own).
std::size_t PieceEnd(std::string_view bytes, std::size_t from, std::size_t end) {
  constexpr std::size_t kLongestUnfinished = 16;
  const std::size_t lowest = end - from > kLongestUnfinished ? end - kLongestUnfinished : from;
  for (std::size_t at = end; at > lowest;) {
    --at;
    const char c = bytes[at];
    if (c == kEscape) {
      const bool unfinished = at + 1 == end || bytes[at + 1] == '[';
      return unfinished && at > from ? at : end;
    }
    if (!((c >= '0' && c <= '9') || c == ';' || (c == '[' && at > lowest && bytes[at - 1] == kEscape))) {
      return end;
    }
  }
  return end;
}

// A UTF-8 character begins at every byte that is not a continuation byte.
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t CharacterCount(std::string_view bytes) {
  return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), BeginsCharacter));
}

// The most bytes one piece of a UTF-8 line can take: kMaxTextLine
// characters of four bytes, and the first byte of the next.
constexpr std::size_t kMaxUtf8Piece = kMaxTextLine * 4 + 1;

// Takes one line end if one follows: CR LF, a lone CR or a lone LF (a text
// with LF-only line ends). True when one was taken or the text ends.
bool TakeLineEnd(TextFileReader& in) {
  const int next = in.peek();
  if (next == kCarriageReturn) {
    in.get();
    if (in.peek() == kLineFeed) in.get();
  } else if (next == kLineFeed) {
    in.get();
  } else {
    return next < 0 || next == kEndOfText;
  }
  return true;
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

void BulletinReader::Decide() {
  // Everything before the reader's position, and up to the first byte above
  // 127, is ASCII: valid either way. The rest of the text decides; what
  // follows a Ctrl-Z is not part of it.
  Utf8Check check;
  bool textEnded = false;
  const bool whole = reader_->lookAhead([&](std::string_view piece) {
    const void* end = std::memchr(piece.data(), kEndOfText, piece.size());
    if (end == nullptr) return check.feed(piece);
    check.feed(piece.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - piece.data())));
    textEnded = true;
    return false;
  });
  // A pipe longer than the look-ahead limit is judged by what was seen.
  const bool valid = whole || textEnded ? check.complete() : check.feed(std::string_view());
  const bool utf8 = valid && check.sawNonAscii();
  encoding_ = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437;
  if (utf8 && reader_->offset() == 0 && pieceStore_.empty() && StartsWithByteOrderMark(reader_->buffered())) {
    reader_->skip(kByteOrderMarkLength);
  }
}

bool BulletinReader::ReadTextLine(std::string_view& line) {
  const bool pieceOfTheLastLine = lineGoesOn_;
  lineGoesOn_ = false;
  if (!ReadPiece(line)) return false;
  if (!pieceOfTheLastLine) ++lineNumber_;
  return true;
}

bool BulletinReader::ReadPiece(std::string_view& line) {
  line = std::string_view();
  if (ended_) return false;
  TextFileReader& in = *reader_;
  const int first = in.peek();
  if (first < 0 || first == kEndOfText) {
    ended_ = true;
    return false;
  }
  lineHasControl_ = false;
  if (encoding_ == TextEncoding::Utf8) {
    pieceStore_.clear();
    return ReadUtf8Line(line);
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
    if (encoding_ == TextEncoding::Undecided && in.offset() + chunk.size() > checkedUntil_) {
      // Each buffer load is looked at once for a byte above 127.
      const std::size_t unchecked =
          static_cast<std::size_t>(checkedUntil_ > in.offset() ? checkedUntil_ - in.offset() : 0);
      if (HasByteAbove127(chunk.substr(unchecked))) {
        const bool atStart = in.offset() == 0 && pieceStore_.empty();
        Decide();
        if (encoding_ == TextEncoding::Utf8) {
          // Dropping a byte-order mark may have left nothing of the text.
          if (atStart) return ReadPiece(line);
          return ReadUtf8Line(line);
        }
        continue;
      }
      checkedUntil_ = in.offset() + chunk.size();
    }
    const std::size_t limit = std::min(chunk.size(), kMaxTextLine - pieceStore_.size());
    std::size_t length = OrdinaryPrefix(chunk.data(), limit, lineHasControl_);
    const bool longest = pieceStore_.size() + length == kMaxTextLine;
    if (length == chunk.size() && !longest) {
      // The buffer load ends inside the line: keep this part, read on.
      pieceStore_.append(chunk.data(), length);
      gathered = true;
      in.skip(length);
      continue;
    }
    // A longest piece ends before a colour sequence it would cut; the
    // sequence begins the next piece.
    if (longest) length = PieceEnd(chunk, 0, length);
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
      } else {
        lineGoesOn_ = true;
      }
      return true;
    }
    lineGoesOn_ = !TakeLineEnd(in);
    return true;
  }
}

bool BulletinReader::ReadUtf8Line(std::string_view& line) {
  // pieceStore_ holds the ASCII start of the line, if any; the raw bytes of
  // the line are gathered there and decoded at its end. Characters are
  // counted only for a line longer in bytes than a piece may be in
  // characters.
  TextFileReader& in = *reader_;
  std::size_t counted = 0;  // bytes of pieceStore_ whose characters are in `characters`
  std::size_t characters = 0;
  bool endOfText = false;
  for (;;) {
    const std::string_view chunk = in.buffered();
    if (chunk.empty()) {
      ended_ = true;
      break;
    }
    enum class Stop { None, LineEnd, Full } stop = Stop::None;
    const std::size_t limit = std::min(chunk.size(), kMaxUtf8Piece - pieceStore_.size());
    std::size_t at = OrdinaryPrefix(chunk.data(), limit, lineHasControl_);
    if (at < chunk.size() && EndsLine(chunk[at])) {
      stop = Stop::LineEnd;
    } else if (at == limit && at < chunk.size()) {
      stop = Stop::Full;  // as many bytes as the longest piece can hold
    }
    if (pieceStore_.size() + at > kMaxTextLine) {
      characters += CharacterCount(std::string_view(pieceStore_).substr(counted));
      std::size_t i = 0;
      for (; i < at; ++i) {
        if (BeginsCharacter(chunk[i])) {
          if (characters == kMaxTextLine) break;
          ++characters;
        }
      }
      if (i < at) {
        at = i;
        stop = Stop::Full;
      }
      counted = pieceStore_.size() + at;
    }
    if (stop == Stop::Full) {
      at = PieceEnd(chunk, 0, at);
      lineGoesOn_ = true;
    }
    pieceStore_.append(chunk.data(), at);
    in.skip(at);
    if (stop == Stop::None) continue;
    if (stop == Stop::LineEnd) {
      if (chunk[at] == kEndOfText) {
        endOfText = true;
      } else {
        TakeLineEnd(in);
      }
    }
    break;
  }
  if (endOfText) ended_ = true;
  decoded_.clear();
  AppendUtf8AsCp437(pieceStore_, decoded_);
  line = decoded_;
  return true;
}
