#include "generator/bulletin_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "generator/board_codes.h"
#include "platform/system/file_reader.h"
#include "platform/text/utf8_text.h"

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 26;  // Ctrl-Z

bool EndsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kEndOfText; }

// The printable bytes that begin a board code (board_codes.h).
bool BeginsBoardCode(char c) { return c == '|' || c == '@'; }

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

bool HasSpecial(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || BeginsBoardCode(c); });
}

// A UTF-8 character begins at every byte that is not a continuation byte.
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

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

void BulletinReader::NextCodeLead::lookFrom(std::string_view chunk, unsigned long long chunkStart) {
  // Each is looked for once through the rest of the buffer load, not line
  // by line: most texts hold few of them.
  const bool newLoad = chunkStart >= validUntil_;
  validUntil_ = chunkStart + chunk.size();
  const auto look = [&](char byte, unsigned long long& next) {
    if (!newLoad && next >= chunkStart) return;
    const void* found = std::memchr(chunk.data(), byte, chunk.size());
    next = found == nullptr
               ? validUntil_
               : chunkStart + static_cast<std::size_t>(static_cast<const char*>(found) - chunk.data());
  };
  look('|', nextPipe_);
  look('@', nextAt_);
  next_ = std::min(nextPipe_, nextAt_);
}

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
  // Shown everything (a pipe of any length too), or stopped at the first
  // byte that is not UTF-8 or at the Ctrl-Z.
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
  TextFileReader& in = *reader_;
  pieceStore_.clear();
  lineHasSpecial_ = false;
  if (!carry_.empty()) {
    // What the last piece of a longer line left begins this one.
    pieceStore_.swap(carry_);
    lineHasSpecial_ = HasSpecial(pieceStore_);
  } else {
    if (ended_) return false;
    const int first = in.peek();
    if (first < 0 || first == kEndOfText) {
      ended_ = true;
      return false;
    }
  }
  if (encoding_ == TextEncoding::Utf8) return ReadUtf8Line(line);
  // Most lines lie whole in the reader's buffer and are handed out from
  // there; a line that crosses the end of a buffer load is gathered in
  // pieceStore_. A line longer than a piece is looked at kLongestCode bytes
  // past the piece's end, so that the piece cuts no code in two.
  constexpr std::size_t kMostLookedAt = kMaxTextLine + kLongestCode;
  bool gathered = !pieceStore_.empty();
  for (;;) {
    const std::string_view chunk = in.buffered();
    if (chunk.empty()) {
      // The last line needs no line end; the next call reports the end.
      if (pieceStore_.size() > kMaxTextLine) return CutLongLine(line);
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
    const std::size_t limit = std::min(chunk.size(), kMostLookedAt - pieceStore_.size());
    const std::size_t length = OrdinaryPrefix(chunk.data(), limit, lineHasSpecial_);
    if (codeLeads_.foundIn(chunk, in.offset(), length)) lineHasSpecial_ = true;
    const bool lineEndFound = length < limit;
    const std::size_t total = pieceStore_.size() + length;
    if (!lineEndFound && length == chunk.size() && total < kMostLookedAt) {
      // The buffer load ends inside the line: keep this part, read on.
      pieceStore_.append(chunk.data(), length);
      gathered = true;
      in.skip(length);
      continue;
    }
    if (total > kMaxTextLine) {
      // Longer than a piece: the longest piece that cuts no code; the rest
      // of the line comes as the next line.
      if (gathered) {
        pieceStore_.append(chunk.data(), length);
        in.skip(length);
        return CutLongLine(line);
      }
      const std::size_t end = CodeSafeEnd(chunk.substr(0, length), kMaxTextLine);
      line = chunk.substr(0, end);
      in.skip(end);
      lineGoesOn_ = true;
      return true;
    }
    // The rest of the line, and its line end (or the end of the text).
    const bool endOfText = chunk[length] == kEndOfText;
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
    if (chunk.size() - length >= 2) {
      // The whole line end is in the buffer: taken without a read.
      in.skip(chunk[length] == kCarriageReturn && chunk[length + 1] == kLineFeed ? 2 : 1);
    } else {
      TakeLineEnd(in);
    }
    return true;
  }
}

bool BulletinReader::CutLongLine(std::string_view& line) {
  const std::size_t end = CodeSafeEnd(pieceStore_, kMaxTextLine);
  carry_.assign(pieceStore_, end);
  pieceStore_.resize(end);
  lineGoesOn_ = true;
  line = pieceStore_;
  return true;
}

bool BulletinReader::ReadUtf8Line(std::string_view& line) {
  // pieceStore_ holds the start of the line (its ASCII start, or what the
  // last piece left); the raw bytes of the line are gathered there and
  // decoded once the piece is known. Characters are counted only for a line
  // longer in bytes than a piece may be in characters.
  TextFileReader& in = *reader_;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t border = kNone;  // where the first character after a piece's worth begins
  std::size_t counted = 0;     // bytes of pieceStore_ whose characters are counted
  std::size_t characters = 0;
  const auto count = [&] {
    if (border != kNone || pieceStore_.size() <= kMaxTextLine) return;
    for (; counted < pieceStore_.size(); ++counted) {
      if (!BeginsCharacter(pieceStore_[counted])) continue;
      if (characters == kMaxTextLine) {
        border = counted;
        return;
      }
      ++characters;
    }
  };
  enum class Stop { LineEnd, EndOfText, TextEnds, Enough } stop = Stop::Enough;
  for (;;) {
    count();
    // A piece's worth and kLongestCode bytes beyond it are enough to tell
    // where the piece ends.
    const std::size_t enough = border == kNone ? kMaxUtf8Piece + kLongestCode : border + kLongestCode;
    if (pieceStore_.size() >= enough) break;
    const std::string_view chunk = in.buffered();
    if (chunk.empty()) {
      stop = Stop::TextEnds;
      break;
    }
    const std::size_t limit = std::min(chunk.size(), enough - pieceStore_.size());
    const std::size_t at = OrdinaryPrefix(chunk.data(), limit, lineHasSpecial_);
    if (codeLeads_.foundIn(chunk, in.offset(), at)) lineHasSpecial_ = true;
    pieceStore_.append(chunk.data(), at);
    in.skip(at);
    if (at < limit) {
      count();
      stop = chunk[at] == kEndOfText ? Stop::EndOfText : Stop::LineEnd;
      break;
    }
  }
  if (border != kNone && border < pieceStore_.size()) {
    // Longer than a piece: the longest piece that cuts no code; the rest of
    // the line comes as the next line.
    const std::size_t end = CodeSafeEnd(pieceStore_, border);
    carry_.assign(pieceStore_, end);
    pieceStore_.resize(end);
    lineGoesOn_ = true;
  } else if (stop == Stop::LineEnd) {
    TakeLineEnd(in);
  } else if (stop != Stop::Enough) {
    ended_ = true;
  }
  decoded_.clear();
  AppendUtf8AsCp437(pieceStore_, decoded_);
  line = decoded_;
  return true;
}
