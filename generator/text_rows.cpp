#include "generator/text_rows.h"

#include <algorithm>

namespace {

// The changes at the front of `changes` that stand before column `end`.
std::size_t ChangesBefore(const std::vector<ColourChange>& changes, std::size_t end) {
  return static_cast<std::size_t>(
      std::find_if(changes.begin(), changes.end(),
                   [end](const ColourChange& change) { return change.column >= end; }) -
      changes.begin());
}

}  // namespace

TextRows::TextRows(BulletinReader& reader, CodeFormats formats, bool wrap)
    : reader_(reader), scanner_(formats), wrap_(wrap) {}

void TextRows::NoteLeftOut() {
  const unsigned leftOut = scanner_.TakeLeftOut() & ~leftOutSoFar_;
  if (leftOut == 0) return;
  if (firstLeftOut_ == 0) firstLeftOutLine_ = reader_.lineNumber();
  firstLeftOut_ |= leftOut;
  leftOutSoFar_ |= leftOut;
}

void TextRows::ShapePiece(std::string_view piece, RowText& row) {
  shaped_.clear();
  // Each piece is a row of its own: its tabs count from its start.
  scanner_.Scan(piece, 0, shaped_);
  NoteLeftOut();
  row = RowText{shaped_.cells, shaped_.changes, shaped_.sequences, nullptr};
}

void TextRows::Append(std::string_view piece) {
  if (scanner_.NeedsScan(piece, reader_.lineHasSpecial())) {
    scanner_.Scan(piece, origin_, shaped_);
    NoteLeftOut();
  } else {
    shaped_.cells.append(piece);
  }
}

bool TextRows::NextWrapped(std::size_t width, RowText& row) {
  // The row handed out last has been written by now, and its colours are
  // those carried on.
  shaped_.dropFront(handedOut_, handedOutChanges_);
  origin_ += handedOut_;
  handedOut_ = 0;
  handedOutChanges_ = 0;
  for (;;) {
    std::string_view piece;
    if (!inLine_) {
      if (!reader_.ReadTextLine(piece)) return false;
      lineGoesOn_ = reader_.lineGoesOn();
      scanner_.StartLine();
      if (!lineGoesOn_ && piece.size() <= width && !scanner_.NeedsScan(piece, reader_.lineHasSpecial())) {
        // A short plain line is its own row, as read.
        row = RowText{piece, {}, {}, nullptr};
        return true;
      }
      inLine_ = true;
      firstRow_ = true;
      inLongWord_ = false;
      origin_ = 0;
      carried_ = CarriedColours();
      shaped_.clear();
      Append(piece);
    }
    if (TakeRow(width, row)) return true;
    if (lineGoesOn_ && reader_.ReadTextLine(piece)) {
      lineGoesOn_ = reader_.lineGoesOn();
      Append(piece);
      continue;
    }
    lineGoesOn_ = false;
    inLine_ = false;
  }
}

void TextRows::Skip(std::size_t count) {
  const std::size_t changes = ChangesBefore(shaped_.changes, count);
  for (std::size_t i = 0; i < changes; ++i) {
    ApplyColourChange(shaped_.changes[i], shaped_.sequences, carried_.colours);
    carried_.inForce = true;
  }
  shaped_.dropFront(count, changes);
  origin_ += count;
}

bool TextRows::TakeRow(std::size_t width, RowText& row) {
  const bool lineEnds = !lineGoesOn_;
  const std::string& cells = shaped_.cells;
  if (inLongWord_) {
    const std::size_t blank = cells.find(' ');
    const std::size_t rest = blank == std::string::npos ? cells.size() : blank;
    if (rest > 0) {
      Lost(rest);
      Skip(rest);
    }
    if (blank == std::string::npos) return false;
    inLongWord_ = false;
  }
  if (!firstRow_) {
    // The blanks at a cut belong to no row.
    const std::size_t text = cells.find_first_not_of(' ');
    Skip(text == std::string::npos ? cells.size() : text);
  }
  const std::size_t known = cells.size();
  std::size_t end = known;
  if (lineEnds && known <= width) {
    if (known == 0 && !firstRow_) return false;
    // The last row of the line takes every change left, also one after
    // its last character.
    handedOutChanges_ = shaped_.changes.size();
  } else {
    // More than a row's worth is known (or must be waited for): the row
    // ends at the last blank that lets it fit.
    if (known <= width) return false;
    if (cells[width] == ' ') {
      end = width;
    } else {
      const std::size_t blank = cells.rfind(' ', width - 1);
      end = blank == std::string::npos ? 0 : blank;
    }
    while (end > 0 && cells[end - 1] == ' ') --end;
    if (end == 0) {
      // One word longer than the width: cut there, the rest of it lost.
      end = width;
      inLongWord_ = true;
    }
    handedOutChanges_ = ChangesBefore(shaped_.changes, end);
  }
  handedOut_ = end;
  firstRow_ = false;
  row = RowText{std::string_view(cells).substr(0, end),
                std::span<const ColourChange>(shaped_.changes.data(), handedOutChanges_), shaped_.sequences,
                &carried_};
  return true;
}
