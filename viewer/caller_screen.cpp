#include "viewer/caller_screen.h"

#include <algorithm>
#include <utility>


CallerScreen::CallerScreen(int columns)
    : columns_(std::clamp(columns, 1, kMostCallerColumns)),
      cells_(static_cast<std::size_t>(kCallerRows) * static_cast<std::size_t>(columns_)) {}

void CallerScreen::endFile() {
  scanner_.finish(*this);
  scanner_ = DisplayScanner();
  colours_ = ColourState();
}

int CallerScreen::rowCount() const { return std::max(kCallerRows, lastDrawn_ + 1); }

void CallerScreen::handOutBlankRows(int count) {
  if (count <= 0) return;
  const std::vector<CallerCell> blankRow(static_cast<std::size_t>(columns_));
  for (int i = 0; i < count; ++i) sink_(blankRow);
  handedOut_ += count;
}

void CallerScreen::handOut(int pageRow) {
  handOutBlankRows(heldBlank_);
  heldBlank_ = 0;
  sink_(std::span<const CallerCell>(cells_).subspan(slotOf(pageRow), static_cast<std::size_t>(columns_)));
  ++handedOut_;
}

void CallerScreen::finishPage() {
  if (!sink_) return;
  for (int pageRow = top_; pageRow <= lastDrawn_; ++pageRow) handOut(pageRow);
  handOutBlankRows(kCallerRows - handedOut_);
}

std::uint8_t CallerScreen::drawnAttribute() const { return colours_.attribute(); }

std::uint8_t CallerScreen::blankAttribute() const {
  return static_cast<std::uint8_t>(drawnAttribute() & 0x7F);  // a blank has nothing to blink
}

CallerCell& CallerScreen::at(int screenRow, int column) {
  lastDrawn_ = std::max(lastDrawn_, top_ + screenRow);
  return cells_[slotOf(top_ + screenRow) + static_cast<std::size_t>(column)];
}

void CallerScreen::nextRow() {
  if (row_ < kCallerRows - 1) {
    ++row_;
    return;
  }
  if (sink_) {
    // The top row leaves the screen for good; its slot becomes the new
    // bottom row. A row nothing was drawn in is held back: it belongs to
    // the page only if something is drawn below it.
    if (top_ <= lastDrawn_) {
      handOut(top_);
    } else {
      ++heldBlank_;
    }
    std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(slotOf(top_)), columns_, CallerCell{});
    ++top_;
    return;
  }
  ++top_;
  cells_.resize(cells_.size() + static_cast<std::size_t>(columns_));
}

void CallerScreen::blank(int screenRow, int column, int count) {
  const CallerCell blankCell{32, blankAttribute()};
  for (int i = 0; i < count; ++i) {
    at(screenRow, column) = blankCell;
    if (++column == columns_) {
      column = 0;
      ++screenRow;
    }
  }
}

void CallerScreen::text(std::string_view characters) {
  const std::uint8_t attribute = drawnAttribute();
  for (const char c : characters) {
    at(row_, column_) = CallerCell{static_cast<std::uint8_t>(c), attribute};
    if (++column_ == columns_) {
      column_ = 0;
      nextRow();
    }
  }
}

void CallerScreen::lineEnd() {
  column_ = 0;
  nextRow();
}

void CallerScreen::sequence(const ControlSequence& sequence) {
  const SequenceParameters parameters(sequence);
  const int by = std::max(parameters.at(0, 1), 1);
  switch (sequence.final) {
    case 'm':
      colours_.apply(parameters);
      break;
    case 'J':
      switch (parameters.at(0, 0)) {
        case 0:
          blank(row_, column_, (kCallerRows - row_) * columns_ - column_);
          break;
        case 1:
          blank(0, 0, row_ * columns_ + column_ + 1);
          break;
        default:
          blank(0, 0, kCallerRows * columns_);
          row_ = column_ = 0;
          break;
      }
      break;
    case 'K':
      switch (parameters.at(0, 0)) {
        case 0:
          blank(row_, column_, columns_ - column_);
          break;
        case 1:
          blank(row_, 0, column_ + 1);
          break;
        case 2:
          blank(row_, 0, columns_);
          break;
        default:
          break;
      }
      break;
    case 'A':
      row_ = std::max(row_ - by, 0);
      break;
    case 'B':
      row_ = std::min(row_ + by, kCallerRows - 1);
      break;
    case 'C':
      column_ = std::min(column_ + by, columns_ - 1);
      break;
    case 'D':
      column_ = std::max(column_ - by, 0);
      break;
    case 'H':
    case 'f':
      row_ = std::clamp(parameters.at(0, 1), 1, kCallerRows) - 1;
      column_ = std::clamp(parameters.at(1, 1), 1, columns_) - 1;
      break;
    case 's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case 'u':
      row_ = savedRow_;
      column_ = savedColumn_;
      break;
    default:
      break;
  }
}
