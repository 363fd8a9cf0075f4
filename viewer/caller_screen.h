#pragma once
// The 80 x 25 screen of a caller's ANSI terminal, as the DOS ANSI driver
// draws a display file on it, with every row that scrolled off its top kept
// above it: the display scrolled out to its full length. What `placardo
// show` writes for a terminal, for a web page and for a picture are three
// views of these cells.
//
// The driver's rules:
// - every character is a glyph in the cell under the cursor, drawn in the
//   current colours; after column 80 the cursor wraps to column 1 of the
//   next row, and below row 25 the screen scrolls up one row;
// - CR LF, or a bare LF, moves to column 1 of the next row (scrolling the same way);
// - ESC [ n m sets the colours by the one colour model of
//   escape_sequences.h (0 grey on black with every attribute off, 1 bold,
//   5 blink, 7 reverse, 8 concealed, 30-37 and 90-97 the foreground, 40-47
//   and 100-107 the background ...), as a bulletin text's colour sequences
//   set them;
// - ESC [ 2 J blanks the screen in the current background and homes the
//   cursor; ESC [ J (or 0 J) blanks from the cursor to the end of the
//   screen, ESC [ 1 J from its start to the cursor; ESC [ K (0 K) blanks to
//   the end of the row, 1 K from its start, 2 K all of it;
// - ESC [ n A/B/C/D move the cursor up, down, right, left by n (at least 1)
//   and stop at the edges; ESC [ r ; c H (or f) puts it on row r, column c
//   of the screen (1 when left out, held inside the screen); ESC [ s saves
//   the position and ESC [ u goes back to it.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "viewer/display_scanner.h"

// One cell: a code page 437 code and its attribute byte (bits 0-3
// foreground, 4-6 background, 7 blink).
struct CallerCell {
  std::uint8_t character = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const CallerCell&, const CallerCell&) = default;
};

inline constexpr int kCallerRows = 25;
inline constexpr int kCallerColumns = 80;
// The widest screen drawn (a SAUCE record may ask for any width).
inline constexpr int kMostCallerColumns = 4096;

class CallerScreen {
 public:
  // A screen of `columns` columns (80 on a caller's terminal; art made for
  // a wider one says so in its SAUCE record), clamped to 1 ..
  // kMostCallerColumns.
  explicit CallerScreen(int columns = kCallerColumns);

  int columns() const { return columns_; }

  // One whole display file: its bytes up to the first Ctrl-Z, then the
  // colours back to grey on black, as `show` ends every file.
  void showFile(std::string_view bytes) {
    showPiece(bytes);
    endFile();
  }
  // The same in pieces: the next piece of a file, and its end.
  void showPiece(std::string_view bytes) { scanner_.feed(bytes, *this); }
  void endFile();
  // True once the file's Ctrl-Z was met: the rest is not drawn.
  bool fileEnded() const { return scanner_.ended(); }

  // From now on every row of the page goes to `sink` as soon as nothing can
  // change it any more (when it scrolls off the top of the screen) and is
  // then forgotten, so that memory is that of the screen however long the
  // display. rowCount() and cell() are then not used; finishPage() hands
  // out the rows still on the screen.
  using RowSink = std::function<void(std::span<const CallerCell> row)>;
  void streamRows(RowSink sink) { sink_ = std::move(sink); }
  void finishPage();

  // The page: every row that scrolled off the screen and the screen's own
  // rows, at least 25 and down to the last row anything was drawn in (rows
  // that only the cursor passed through at the end are left out).
  int rowCount() const;
  // Cell of the page, 0-based; row below rowCount(), column below columns().
  const CallerCell& cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }

  // The scanner's sink (display_scanner.h).
  std::size_t run(std::string_view rest) {
    const std::size_t length = display_scanning::PlainRunLength(rest);
    text(rest.substr(0, length));
    return length;
  }
  void text(std::string_view characters);
  void lineEnd();
  void sequence(const ControlSequence& sequence);

 private:
  std::uint8_t drawnAttribute() const;
  std::uint8_t blankAttribute() const;
  CallerCell& at(int screenRow, int column);
  // Where page row `pageRow` starts in cells_: while rows are streamed, the
  // screen's rows go round in 25 slots.
  std::size_t slotOf(int pageRow) const {
    const int slot = sink_ ? pageRow % kCallerRows : pageRow;
    return static_cast<std::size_t>(slot) * static_cast<std::size_t>(columns_);
  }
  // Hands page row `pageRow` to the sink, after the blank rows held back
  // before it.
  void handOut(int pageRow);
  void handOutBlankRows(int count);
  void nextRow();
  // Blanks `count` cells from (screenRow, column) on, in reading order.
  void blank(int screenRow, int column, int count);

  int columns_;
  DisplayScanner scanner_;
  RowSink sink_;
  int handedOut_ = 0;      // rows given to the sink
  int heldBlank_ = 0;      // rows scrolled off blank, handed out only if a drawn row follows
  std::vector<CallerCell> cells_;  // the page (or while streaming the screen), row after row
  int top_ = 0;                    // the page row shown at the top of the screen
  int lastDrawn_ = -1;             // the lowest page row drawn in
  int row_ = 0;                    // the cursor, on the screen (0-based)
  int column_ = 0;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  ColourState colours_;
};
