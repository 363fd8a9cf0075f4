#pragma once
// Line-by-line reading of the bulletin text with bounded memory.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TextFileReader;

// At most this many characters make one line; a longer line comes back as
// several lines of up to this length.
inline constexpr std::size_t kMaxTextLine = 255;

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
  // 8-bit bytes stay in the line. A line longer than kMaxTextLine continues
  // as the next line right after the piece returned.
  std::optional<std::string> ReadTextLine();
  // The same without copying: `line` views the reader's buffer (or a store
  // of its own) and stays valid until the next read.
  bool ReadTextLine(std::string_view& line);

 private:
  std::unique_ptr<TextFileReader> reader_;
  std::string pieceStore_;  // a line that crosses the end of a buffer load
  bool ended_ = false;
};
