#include "generator/bulletin_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "generator/board_codes.h"
#include "generator/run_end_marks.h"
#include "platform/files/file_reader.h"
#include "platform/text/utf8_text.h"

namespace {
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 26;  // Ctrl-Z

bool EndsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kEndOfText; }

// The printable bytes that begin a board code (board_codes.h).
bool BeginsBoardCode(char c) { return c == '|' || c == '@'; }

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

void BulletinReader::MarkLoad(std::string_view chunk) {
  const char* end = chunk.data() + chunk.size();
  const unsigned long long endOffset = reader_->offset() + chunk.size();
  if (end == marksEnd_ && endOffset == marksEndOffset_ && chunk.data() >= marksFrom_) return;
  marksFrom_ = chunk.data();
  marksEnd_ = end;
  marksEndOffset_ = endOffset;
  loadSize_ = chunk.size();
  MarkRunEnds(chunk.data(), chunk.size(),
              encoding_ == TextEncoding::Undecided ? RunEnds::CodesAndHighBytes : RunEnds::Codes, marks_);
  marks_.push_back(0);
}

std::size_t BulletinReader::NextStop(std::string_view chunk, std::size_t limit) {
  MarkLoad(chunk);
  const auto base = static_cast<std::size_t>(chunk.data() - marksFrom_);
  const std::size_t end = base + limit;
  std::size_t word = base / 64;
  std::uint64_t bits = marks_.empty() ? 0 : marks_[word] & (~std::uint64_t{0} << (base % 64));
  for (;;) {
    while (bits != 0) {
      const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (at >= end) return limit;
      const char c = marksFrom_[at];
      if (EndsLine(c) || static_cast<unsigned char>(c) >= 0x80) return at - base;
      lineHasSpecial_ = true;
      bits &= bits - 1;
    }
    if (++word * 64 >= end) return limit;
    bits = marks_[word];
  }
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
  // The loads are marked again without their bytes above 127, which end
  // no run now; looking ahead may have moved the buffered bytes as well.
  marksEnd_ = nullptr;
  marksEndOffset_ = 0;
  if (!valid) FindFirstNotUtf8();
  if (utf8 && reader_->offset() == 0 && pieceStore_.empty() && StartsWithByteOrderMark(reader_->buffered())) {
    reader_->skip(kByteOrderMarkLength);
  }
}

void BulletinReader::FindFirstNotUtf8() {
  // Everything before the reader's position is ASCII, one character a
  // byte; from there on the characters are counted as UTF-8 up to the
  // first byte that cannot be one, or the start of a character left
  // unfinished.
  TextPosition at{pieceContinues_ ? lineNumber_ : lineNumber_ + 1,
                  static_cast<long>(reader_->offset() - lineStart_)};
  TextPosition lead = at;  // where the character being read began
  Utf8Check check;
  bool afterCarriageReturn = false;
  bool found = false;
  reader_->lookAhead([&](std::string_view piece) {
    for (const char c : piece) {
      if (check.midCharacter()) {
        if (!check.feed(std::string_view(&c, 1))) {
          found = true;
          return false;
        }
        continue;
      }
      if (c == kEndOfText) return false;
      if (c == kCarriageReturn || (c == kLineFeed && !afterCarriageReturn)) {
        ++at.line;
        at.column = 0;
        afterCarriageReturn = c == kCarriageReturn;
        continue;
      }
      afterCarriageReturn = false;
      if (c == kLineFeed) continue;
      ++at.column;
      lead = at;
      if (!check.feed(std::string_view(&c, 1))) {
        found = true;
        return false;
      }
    }
    return true;
  });
  if (found || check.midCharacter()) notUtf8_ = lead;
}

bool BulletinReader::ReadAnyLine(std::string_view& line) {
  // The lines ReadPlainLine cut since the last call, taken now.
  reader_->skip(plainAt_ - plainTaken_);
  pieceContinues_ = lineGoesOn_;
  lineGoesOn_ = false;
  const bool read = ReadPiece(line);
  if (read && !pieceContinues_) ++lineNumber_;
  // The buffer is refilled only once a load is taken whole, so the load
  // marked last is still the buffered one while bytes of it are left.
  const unsigned long long offset = reader_->offset();
  const bool plainNext = !lineGoesOn_ && carry_.empty() && !ended_ && encoding_ != TextEncoding::Utf8 &&
                         offset < marksEndOffset_ && loadSize_ >= 2;
  plainEnd_ = plainNext ? loadSize_ - 1 : 0;
  if (plainNext) plainAt_ = loadSize_ - static_cast<std::size_t>(marksEndOffset_ - offset);
  plainTaken_ = plainAt_;
  return read;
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
  } else if (ended_) {
    return false;
  } else if (!pieceContinues_) {
    lineStart_ = in.offset();
  }
  if (encoding_ == TextEncoding::Utf8) {
    if (pieceStore_.empty()) {
      const std::string_view next = in.buffered();
      if (next.empty() || next.front() == kEndOfText) {
        ended_ = true;
        return false;
      }
    }
    return ReadUtf8Line(line);
  }
  // Most lines lie whole in the reader's buffer and are handed out from
  // there; a line that crosses the end of a buffer load is gathered in
  // pieceStore_. A line longer than a piece is looked at kLongestCode bytes
  // past the piece's end, so that the piece cuts no code in two.
  constexpr std::size_t kMostLookedAt = kMaxTextLine + kLongestCode;
  bool gathered = !pieceStore_.empty();
  for (;;) {
    const std::string_view chunk = in.buffered();
    if (chunk.empty()) {
      ended_ = true;
      // The last line needs no line end; the next call reports the end.
      if (!gathered) return false;
      if (pieceStore_.size() > kMaxTextLine) {
        ended_ = false;
        return CutLongLine(line);
      }
      line = pieceStore_;
      return true;
    }
    const std::size_t limit = std::min(chunk.size(), kMostLookedAt - pieceStore_.size());
    const std::size_t length = NextStop(chunk, limit);
    const bool lineEndFound = length < limit;
    if (lineEndFound && static_cast<unsigned char>(chunk[length]) >= 0x80) {
      // The text's first byte above 127: the whole text is classified now.
      const bool atStart = in.offset() == 0 && pieceStore_.empty();
      Decide();
      if (encoding_ == TextEncoding::Utf8) {
        // Dropping a byte-order mark may have left nothing of the text.
        if (atStart) return ReadPiece(line);
        return ReadUtf8Line(line);
      }
      continue;
    }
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
    if (endOfText && total == 0 && !pieceContinues_) {
      // Ctrl-Z where a line would begin: the text ends before it.
      ended_ = true;
      return false;
    }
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
    const std::size_t at = NextStop(chunk, limit);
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
