#include "generator/caller_screen.h"

#include <algorithm>
#include <utility>

#include "generator/board_codes.h"

namespace {

constexpr std::size_t kScreenCells = static_cast<std::size_t>(kCallerRows) * kCallerColumns;

}  // namespace

CallerScreen::CallerScreen() : cells_(kScreenCells) {}

void CallerScreen::showFile(std::string_view bytes) {
  DisplayScanner scanner;
  scanner.feed(bytes, *this);
  scanner.finish(*this);
  foreground_ = 7;
  background_ = 0;
  bold_ = blink_ = reverse_ = concealed_ = false;
}

int CallerScreen::rowCount() const { return std::max(kCallerRows, lastDrawn_ + 1); }

std::uint8_t CallerScreen::drawnAttribute() const {
  int foreground = reverse_ ? background_ : foreground_;
  const int background = reverse_ ? foreground_ : background_;
  if (bold_) foreground |= 8;
  if (concealed_) foreground = background;
  return static_cast<std::uint8_t>(foreground | background << 4 | (blink_ ? 0x80 : 0));
}

std::uint8_t CallerScreen::blankAttribute() const {
  return static_cast<std::uint8_t>(drawnAttribute() & 0x7F);  // a blank has nothing to blink
}

CallerCell& CallerScreen::at(int screenRow, int column) {
  lastDrawn_ = std::max(lastDrawn_, top_ + screenRow);
  return cells_[static_cast<std::size_t>(top_ + screenRow) * kCallerColumns +
                static_cast<std::size_t>(column)];
}

void CallerScreen::nextRow() {
  if (row_ < kCallerRows - 1) {
    ++row_;
    return;
  }
  ++top_;
  cells_.resize(cells_.size() + kCallerColumns);
}

void CallerScreen::blank(int screenRow, int column, int count) {
  const CallerCell blankCell{32, blankAttribute()};
  for (int i = 0; i < count; ++i) {
    at(screenRow, column) = blankCell;
    if (++column == kCallerColumns) {
      column = 0;
      ++screenRow;
    }
  }
}

void CallerScreen::text(std::string_view characters) {
  const std::uint8_t attribute = drawnAttribute();
  for (const char c : characters) {
    at(row_, column_) = CallerCell{static_cast<std::uint8_t>(c), attribute};
    if (++column_ == kCallerColumns) {
      column_ = 0;
      nextRow();
    }
  }
}

void CallerScreen::lineEnd() {
  column_ = 0;
  nextRow();
}

void CallerScreen::setColours(const SequenceParameters& parameters) {
  const std::size_t count = std::max<std::size_t>(parameters.count(), 1);
  for (std::size_t i = 0; i < count; ++i) {
    const int value = parameters.at(i, 0);
    if (value == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = concealed_ = false;
    } else if (value >= 30 && value <= 37) {
      foreground_ = kOtherColourOrder[static_cast<std::size_t>(value - 30)];
    } else if (value >= 40 && value <= 47) {
      background_ = kOtherColourOrder[static_cast<std::size_t>(value - 40)];
    } else {
      switch (value) {
        case 1:
          bold_ = true;
          break;
        case 5:
          blink_ = true;
          break;
        case 7:
          reverse_ = true;
          break;
        case 8:
          concealed_ = true;
          break;
        case 22:
          bold_ = false;
          break;
        case 25:
          blink_ = false;
          break;
        case 27:
          reverse_ = false;
          break;
        case 28:
          concealed_ = false;
          break;
        case 39:
          foreground_ = 7;
          break;
        case 49:
          background_ = 0;
          break;
        default:
          break;
      }
    }
  }
}

void CallerScreen::sequence(const ControlSequence& sequence) {
  const SequenceParameters parameters(sequence);
  const int by = std::max(parameters.at(0, 1), 1);
  switch (sequence.final) {
    case 'm':
      setColours(parameters);
      break;
    case 'J':
      switch (parameters.at(0, 0)) {
        case 0:
          blank(row_, column_, (kCallerRows - row_) * kCallerColumns - column_);
          break;
        case 1:
          blank(0, 0, row_ * kCallerColumns + column_ + 1);
          break;
        default:
          blank(0, 0, kCallerRows * kCallerColumns);
          row_ = column_ = 0;
          break;
      }
      break;
    case 'K':
      switch (parameters.at(0, 0)) {
        case 0:
          blank(row_, column_, kCallerColumns - column_);
          break;
        case 1:
          blank(row_, 0, column_ + 1);
          break;
        case 2:
          blank(row_, 0, kCallerColumns);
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
      column_ = std::min(column_ + by, kCallerColumns - 1);
      break;
    case 'D':
      column_ = std::max(column_ - by, 0);
      break;
    case 'H':
    case 'f':
      row_ = std::clamp(parameters.at(0, 1), 1, kCallerRows) - 1;
      column_ = std::clamp(parameters.at(1, 1), 1, kCallerColumns) - 1;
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
