#pragma once
// Line-by-line reading of the bulletin text with bounded memory.
//
// A text is read as code page 437, byte for byte, unless it is valid UTF-8
// throughout and holds at least one character above 127: then each
// character becomes its code page 437 code ('?' for one that code page 437
// cannot show) and a byte-order mark at its start is dropped. The text is
// classified as a whole, at its first byte above 127: the rest of the file
// is checked once from there (see TextFileReader::lookAhead), so a text of
// plain ASCII is read once and a code page 437 text keeps every byte.
//
// Each buffer load is scanned once, with vector instructions, for the bytes
// that end a plain run (run_end_marks.h); lines are cut at the positions
// found, and the bytes between them are not looked at again.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/file_reader.h"

// At most this many characters make one line; a longer line comes back as
// several lines of up to this length.
inline constexpr std::size_t kMaxTextLine = 255;

// A place in the text: its line (from 1, as lineNumber counts them) and the
// character in that line (from 1).
struct TextPosition {
  long line = 0;
  long column = 0;
};

// How the bytes of a bulletin text are taken.
enum class TextEncoding {
  Undecided,  // no byte above 127 met yet: ASCII, the same either way
  Cp437,
  Utf8,
};

class BulletinReader {
 public:
  // Opens the host path for reading (Failure 53/76/75 ...).
  explicit BulletinReader(const std::string& hostPath);
  // Reads from a reader already open (for example over bytes in memory).
  explicit BulletinReader(std::unique_ptr<TextFileReader> reader);
  ~BulletinReader();
  BulletinReader(const BulletinReader&) = delete;
  BulletinReader& operator=(const BulletinReader&) = delete;

  // The next line, or nothing at the end of the text. A line ends at CR, CR
  // LF or a lone LF (one LF right after a CR belongs to that CR); Ctrl-Z (26)
  // ends the text; a last line without a line end is returned; NUL, tabs and
  // other control characters stay in the line. A line longer than
  // kMaxTextLine characters continues as the next line right after the
  // piece returned. A piece never ends inside a UTF-8 character, nor inside
  // a code of up to kLongestCode bytes of any format (board_codes.h) that
  // the next piece would finish, wherever the reader's buffer loads end.
  std::optional<std::string> ReadTextLine();
  // The same without copying: `line` views the reader's buffer (or a store
  // of its own) and stays valid until the next read.
  bool ReadTextLine(std::string_view& line) { return ReadPlainTextLine(line) || ReadAnyLine(line); }
  // The same for the common case only: a whole line of at most
  // kMaxTextLine characters of a text not read as UTF-8, whose bytes are
  // in the buffer, with no Ctrl-Z or byte above 127 on the way (so that
  // there is nothing to note about it); false, with nothing read, for
  // every other case.
  [[gnu::always_inline]] bool ReadPlainTextLine(std::string_view& line) { return ReadPlainLine(line); }
  // Whether the piece read last is not the end of its line: the next piece
  // continues it.
  bool lineGoesOn() const { return lineGoesOn_; }

  // The number in the text (from 1) of the line the last piece read belongs
  // to; the pieces of a line longer than kMaxTextLine share its number.
  long lineNumber() const { return lineNumber_; }

  // False when the line read last holds no control character other than
  // its line end (no tab, no ESC ...) and no "|" or "@" (with which board
  // codes begin), so that a plain fit is all it needs; true when it may hold
  // one.
  bool lineHasSpecial() const { return lineHasSpecial_; }

  // How the text is being read: Undecided until a byte above 127 is met.
  TextEncoding encoding() const { return encoding_; }

  // Once, after the read that found the text not to be UTF-8 (so that it
  // is read as code page 437): where its first byte that is not UTF-8
  // stands. Nothing before, after, or for any other text.
  std::optional<TextPosition> TakeFirstNotUtf8() {
    if (!notUtf8_) return std::nullopt;
    return std::exchange(notUtf8_, std::nullopt);
  }

 private:
  // The next piece of a line into `line`; sets lineGoesOn_ when the piece
  // is not the end of its line.
  bool ReadPiece(std::string_view& line);
  // The common case in few steps, when plainEnd_ says that the next line
  // begins a line of a text not read as UTF-8 at plainAt_ in the buffer
  // load marked last: a whole line of at most kMaxTextLine characters, and
  // its line end, in the rest of that load. False, with nothing taken, for
  // every other case.
  [[gnu::always_inline]] bool ReadPlainLine(std::string_view& line) {
    const std::size_t at = plainAt_;
    // A line end must lie before plainEnd_, so that the LF of a CR LF is in
    // the load too.
    if (at >= plainEnd_) return false;
    // Most lines end within 57 bytes of their start: the eight bytes of
    // marks from the one that holds its first byte's mark show all of
    // those at once (marks_ ends with a clear word, so they can be read),
    // where the processor stores a word's lowest byte first.
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t window;
      std::memcpy(&window, reinterpret_cast<const char*>(marks_.data()) + at / 8, sizeof window);
      window >>= at % 8;
      if (window != 0) {
        const std::size_t stop = at + static_cast<std::size_t>(std::countr_zero(window));
        if (stop < plainEnd_ && TakePlainLine(line, at, stop, false)) return true;
      }
    }
    std::size_t word = at / 64;
    std::size_t from = at;  // the byte that bit 0 of `bits` stands for
    std::uint64_t bits = marks_[word] >> (at % 64);
    bool special = false;
    for (;;) {
      while (bits == 0) {
        from = ++word * 64;
        if (from >= plainEnd_ || from - at > kMaxTextLine) return false;
        bits = marks_[word];
      }
      const std::size_t stop = from + static_cast<std::size_t>(std::countr_zero(bits));
      if (stop >= plainEnd_ || stop - at > kMaxTextLine) return false;
      if (TakePlainLine(line, at, stop, special)) return true;
      // Ctrl-Z, or the text's first byte above 127.
      const char c = marksFrom_[stop];
      if (c == 26 || static_cast<unsigned char>(c) >= 0x80) return false;
      special = true;
      bits &= bits - 1;
    }
  }
  // When the run end at `stop` is a line end: the line from `at` to it,
  // whose bytes are taken from the reader at the next ReadAnyLine.
  [[gnu::always_inline]] bool TakePlainLine(std::string_view& line, std::size_t at, std::size_t stop,
                                            bool special) {
    std::size_t next = stop + 1;
    if (marksFrom_[stop] == '\r') {
      if (marksFrom_[next] == '\n') ++next;
    } else if (marksFrom_[stop] != '\n') {
      return false;
    }
    line = std::string_view(marksFrom_ + at, stop - at);
    plainAt_ = next;
    lineHasSpecial_ = special;
    ++lineNumber_;
    return true;
  }
  // Every other case, and the state the next line starts from.
  bool ReadAnyLine(std::string_view& line);
  // Classifies the text at its first byte above 127.
  void Decide();
  // A line of a UTF-8 text, starting with the bytes already in pieceStore_.
  bool ReadUtf8Line(std::string_view& line);
  // The first piece of the longer line gathered in pieceStore_; the rest
  // is kept for the next piece.
  bool CutLongLine(std::string_view& line);

  // Marks the run ends of the buffer load `chunk` is the rest of, unless
  // they are marked already (run_end_marks.h): one scan per load.
  void MarkLoad(std::string_view chunk);
  // The first byte of chunk[0, limit) that ends the line (CR, LF, Ctrl-Z)
  // or, while the encoding is undecided, is above 127: its position, or
  // `limit`. Sets lineHasSpecial_ when another run end comes before it.
  std::size_t NextStop(std::string_view chunk, std::size_t limit);
  // After a text was found not to be UTF-8: where its first byte that is
  // not UTF-8 is, from the reader's position on.
  void FindFirstNotUtf8();

  std::unique_ptr<TextFileReader> reader_;
  // The run ends of the buffer load from marksFrom_ to marksEnd_ (file
  // offset marksEndOffset_), one bit per byte, and a clear word after them.
  std::vector<std::uint64_t> marks_;
  const char* marksFrom_ = nullptr;
  const char* marksEnd_ = nullptr;
  unsigned long long marksEndOffset_ = 0;
  std::size_t loadSize_ = 0;  // marksEnd_ - marksFrom_
  // Where the next line begins in the load, when ReadPlainLine may take it:
  // then plainEnd_ is the load's last byte, 0 otherwise.
  std::size_t plainAt_ = 0;
  std::size_t plainEnd_ = 0;
  std::size_t plainTaken_ = 0;  // where the reader stands in the load: plainAt_ before the plain lines
  std::string pieceStore_;  // a line that crosses the end of a buffer load
  std::string carry_;       // what a piece left of its line, taken already
  std::string decoded_;     // a UTF-8 line in code page 437
  bool ended_ = false;
  long lineNumber_ = 0;
  bool lineGoesOn_ = false;  // the last piece was not the end of its line
  bool lineHasSpecial_ = false;
  TextEncoding encoding_ = TextEncoding::Undecided;
  bool pieceContinues_ = false;          // the piece being read continues the last one's line
  unsigned long long lineStart_ = 0;     // file offset of the first byte of the line being read
  std::optional<TextPosition> notUtf8_;  // not told yet
};
