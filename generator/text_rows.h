#pragma once
// The rows a bulletin text fills in a text column of a given width.
//
// Without wrapping, every line the reader returns (a line, or a piece of
// kMaxTextLine characters of a longer one) is one row, cut at the width.
// With wrapping, a line, however long, becomes as many rows as it needs:
// each ends at the last blank that lets it fit, the blanks at the cut go,
// and a word longer than the width is cut there (the rest of the word is
// lost, as without wrapping). Tabs are expanded from the start of the line
// first; a colour in force at a cut goes on in the next row. Only the part
// of a line not yet written is held: memory stays bounded however long it
// is.

#include <cstddef>
#include <string_view>

#include "generator/board_codes.h"
#include "generator/bulletin_reader.h"
#include "generator/text_line_shaping.h"

class TextRows {
 public:
  TextRows(BulletinReader& reader, CodeFormats formats, bool wrap);

  // The next row for a text column of `width` columns (`row` stays valid
  // until the next call): End at the end of the text; Quiet for a whole
  // line as read that fits and holds no codes, after which there is nothing
  // to tell (no cut, no codes left out, no note of the reader). Inlined
  // into every style's row loop, where such a line then costs no call at
  // all.
  enum class Got { End, Row, Quiet };
  [[gnu::always_inline]] Got Next(std::size_t width, RowText& row) {
    lost_ = 0;
    if (wrap_) return NextWrapped(width, row) ? Got::Row : Got::End;
    // Without wrapping every piece is a row: most are plain text, which
    // comes as it was read.
    if (std::string_view line; reader_.ReadPlainTextLine(line)) {
      // A whole line, with nothing carried on from the one before.
      lineGoesOn_ = false;
      scanner_.StartLine();
      if (!reader_.lineHasSpecial() && line.size() <= width) {
        row = RowText{line, {}, {}, nullptr};
        return Got::Quiet;
      }
      return FitPiece(line, width, row);
    }
    std::string_view piece;
    const bool continues = lineGoesOn_;
    if (!reader_.ReadTextLine(piece)) return Got::End;
    lineGoesOn_ = reader_.lineGoesOn();
    if (!continues) scanner_.StartLine();
    return FitPiece(piece, width, row);
  }
  // After Next: the characters of a line that no row shows, and that line's
  // number in the text; 0 when none were lost. Without wrapping they belong
  // to the row just returned; with wrapping the rest of a word cut at the
  // width is known only once the word has ended, and so comes with a later
  // call.
  std::size_t lost() const { return lost_; }
  long lostLine() const { return lostLine_; }

  // The kinds of codes (LeftOutCodes bits) left out for the first time in
  // this text since the last call, and the line where the first of them
  // was met.
  unsigned TakeFirstLeftOut(long& line) {
    if (firstLeftOut_ == 0) return 0;
    const unsigned first = firstLeftOut_;
    firstLeftOut_ = 0;
    line = firstLeftOutLine_;
    return first;
  }

 private:
  // A piece read as the next row.
  [[gnu::always_inline]] Got FitPiece(std::string_view piece, std::size_t width, RowText& row) {
    if (scanner_.NeedsScan(piece, reader_.lineHasSpecial())) {
      ShapePiece(piece, row);
    } else {
      row = RowText{piece, {}, {}, nullptr};
    }
    if (row.cells.size() > width) Lost(row.cells.size() - width);
    return Got::Row;
  }
  // A piece that holds codes or tabs as a row.
  void ShapePiece(std::string_view piece, RowText& row);
  void Lost(std::size_t count) {
    lost_ += count;
    lostLine_ = reader_.lineNumber();
  }
  bool NextWrapped(std::size_t width, RowText& row);
  // Adds the next piece of the line to the part not yet written.
  void Append(std::string_view piece);
  // A row cut from the part not yet written, if enough of the line is known
  // for one.
  bool TakeRow(std::size_t width, RowText& row);
  // Takes the first `count` cells away unwritten: the colour changes among
  // them go into the colours carried on.
  void Skip(std::size_t count);
  void NoteLeftOut();

  BulletinReader& reader_;
  LineScanner scanner_;
  bool wrap_;
  bool lineGoesOn_ = false;  // the piece read last is not the end of its line
  ShapedText shaped_;        // a piece, or with wrapping the part of the line not yet written

  // Wrapping.
  bool inLine_ = false;        // shaped_ holds a line, maybe not all of it yet
  bool firstRow_ = true;       // no row of the line has been handed out yet
  bool inLongWord_ = false;    // the rest of a word cut at the width is being skipped
  std::size_t origin_ = 0;     // the columns of the line before shaped_.cells
  std::size_t handedOut_ = 0;  // cells of the row handed out last
  std::size_t handedOutChanges_ = 0;
  CarriedColours carried_;

  std::size_t lost_ = 0;
  long lostLine_ = 0;
  unsigned leftOutSoFar_ = 0;
  unsigned firstLeftOut_ = 0;
  long firstLeftOutLine_ = 0;
};
