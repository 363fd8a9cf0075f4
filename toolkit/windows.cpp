#include "toolkit/windows.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "toolkit/cells.h"
#include "toolkit/toolkit_state.h"

namespace {

WindowStackState& Stack() { return TheToolkit().windowStack; }

// The number the next window gets. Kept apart from the toolkit state, which
// tests reset, so that no number is ever given twice in a run.
std::uint64_t nextSerial = 1;

// The rectangle a window saves: the frame, plus the shadow's two columns and
// one row when it casts one.
struct SavedArea {
  int row, col, height, width;
  long long cells() const { return static_cast<long long>(height) * width; }
};

SavedArea SavedAreaOf(int top, int left, int height, int width, int shadowSide) {
  switch (shadowSide) {
    case 1:
      return {top, left - 2, height + 1, width + 2};
    case 2:
      return {top, left, height + 1, width + 2};
    default:
      return {top, left, height, width};
  }
}

// Each level reserves twice its saved cells plus one slot after its start.
long long ReservationOf(const SavedArea& area) { return 2 * area.cells() + 1; }

// The toolkit's numbers are 16-bit: a window given anything beyond that
// range cannot be on the screen or in the store, and is refused like one
// too big for the store, before any arithmetic on it could overflow.
bool Within16Bits(int value) { return value >= -32768 && value <= 32767; }

int NextFreeSlot() {
  const WindowStackState& stack = Stack();
  if (stack.windows.empty()) return 0;
  const TextWindow& top = stack.windows.back();
  return top.firstSlot + static_cast<int>(ReservationOf(
                             SavedAreaOf(top.top, top.left, top.height, top.width, top.shadowSide)));
}

// Grows the frame from the window's centre, one box per step; wide windows
// open sideways faster than downwards.
void ExplodeFrame(const TextWindow& w) {
  int t = w.top + w.height / 2;
  int b = w.top + w.height - w.height / 2;
  int l = w.left + w.width / 2;
  int r = w.left + w.width - w.width / 2;
  int step = w.height > 0 ? w.width / w.height + 1 : 1;
  if (step > 4) step = 4;
  if (step < 1) step = 1;
  const int bottomEdge = w.top + w.height;
  const int rightEdge = w.left + w.width;
  do {
    if (w.top < t) --t;
    if (bottomEdge > b) ++b;
    if (w.left < l) l -= step;
    if (w.left > l) l = w.left;
    if (rightEdge > r) r += step;
    if (rightEdge < r) r = rightEdge;
    DrawFrame(t, l, b - t, r - l, w.attr, w.frameStyle);
    TheBackend().presentFrame(TheScreen());
  } while (!(l == w.left && r == rightEdge && t == w.top && b == bottomEdge));
}

void PaintShadow(const TextWindow& w) {
  if (w.shadowSide == 1) {
    FillBlock(w.top + 1, w.left - 2, w.height - 1, 2, 32, 0);
    FillBlock(w.top + w.height, w.left - 2, 1, w.width, 32, 0);
  } else if (w.shadowSide == 2) {
    FillBlock(w.top + 1, w.left + w.width, w.height - 1, 2, 32, 0);
    FillBlock(w.top + w.height, w.left + 2, 1, w.width, 32, 0);
  }
}

}  // namespace

void ConfigureWindowStack(int windowCapacity, int storeSlots) {
  WindowStackState& stack = Stack();
  stack.capacity = windowCapacity > 0 ? windowCapacity : 0;
  stack.windows.clear();
  stack.windows.reserve(static_cast<std::size_t>(stack.capacity));
  stack.store.assign(static_cast<std::size_t>(storeSlots > 0 ? storeSlots : 0), 0);
}

void MakeWindow(int top, int left, int height, int width, int attr, int frameStyle, int shadowSide,
                int explode) {
  WindowStackState& stack = Stack();
  if (!Within16Bits(top) || !Within16Bits(left) || !Within16Bits(height) || !Within16Bits(width)) {
    throw Failure(kOutOfMemory, "window outside the screen's number range");
  }
  const SavedArea area = SavedAreaOf(top, left, height, width, shadowSide);
  const int firstSlot = NextFreeSlot();
  // Refuse before touching anything, so a refused window leaves the screen
  // and the stack exactly as they were.
  if (static_cast<int>(stack.windows.size()) >= stack.capacity) {
    throw Failure(kOutOfMemory, "window stack full");
  }
  if (area.cells() < 0 ||
      static_cast<long long>(firstSlot) + ReservationOf(area) > static_cast<long long>(stack.store.size())) {
    throw Failure(kOutOfMemory, "window save store full");
  }
  const TextWindow window{top, left, height, width, attr, frameStyle, shadowSide, firstSlot, nextSerial++};
  SaveBlock(area.row, area.col, area.height, area.width, stack.store, firstSlot);
  stack.windows.push_back(window);
  if (explode == 1 && height > 0 && width > 0) {
    ExplodeFrame(window);
  } else {
    DrawFrame(top, left, height, width, attr, frameStyle);
  }
  PaintShadow(window);
}

void RemoveWindow() {
  WindowStackState& stack = Stack();
  if (stack.windows.empty()) {
    TheScreen().print("NO WINDOW TO REMOVE");
    TheScreen().newLine();
    return;
  }
  const TextWindow& w = stack.windows.back();
  const SavedArea area = SavedAreaOf(w.top, w.left, w.height, w.width, w.shadowSide);
  RestoreBlock(area.row, area.col, area.height, area.width, stack.store, w.firstSlot);
  stack.windows.pop_back();
}

namespace {

// Writes text into the top window the way PutText does (running on through
// the linear cell order), but only into cells the window saved: a title or
// line too long for its window, or a window reaching off the screen, must
// not leave marks that RemoveWindow cannot take back.
void PutInWindow(const TextWindow& w, long long row, long long col, std::string_view text) {
  const SavedArea area = SavedAreaOf(w.top, w.left, w.height, w.width, w.shadowSide);
  const long long start = (row - 1) * kScreenColumns + (col - 1);
  const std::uint8_t attr = static_cast<std::uint8_t>(w.attr & 0xFF);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long index = start + static_cast<long long>(i);
    if (index < 0 || index >= kScreenCells) continue;
    const int r = static_cast<int>(index / kScreenColumns) + 1;
    const int c = static_cast<int>(index % kScreenColumns) + 1;
    if (r < area.row || r >= area.row + area.height || c < area.col || c >= area.col + area.width) continue;
    *TheScreen().cellAt(r, c) = ScreenCell{static_cast<std::uint8_t>(text[i]), attr};
  }
}

// PutCentred's start column, (leftCol + rightCol) \ 2 - len \ 2.
long long CentredStart(long long leftCol, long long rightCol, std::string_view text) {
  return (leftCol + rightCol) / 2 - static_cast<long long>(text.size()) / 2;
}

}  // namespace

void WindowTitle(std::string_view text, int position) {
  const TextWindow* w = TopWindow();
  if (!w || text.empty()) return;
  const long long length = static_cast<long long>(text.size());
  const long long top = w->top;
  const long long bottom = top + w->height - 1;
  const long long left = w->left;
  const long long right = left + w->width - 1;
  switch (position) {
    case 1:
      PutInWindow(*w, top, left + 2, text);
      break;
    case 2:
      PutInWindow(*w, top, CentredStart(left, right, text), text);
      break;
    case 3:
      PutInWindow(*w, top, left + w->width - length - 2, text);
      break;
    case 4:
      PutInWindow(*w, bottom, left + 2, text);
      break;
    case 5:
      PutInWindow(*w, bottom, CentredStart(left, right, text), text);
      break;
    case 6:
      PutInWindow(*w, bottom, left + w->width - length - 2, text);
      break;
    default:
      break;
  }
}

void WindowCentre(int rowOffset, std::string_view text) {
  const TextWindow* w = TopWindow();
  if (!w) return;
  const long long left = w->left;
  PutInWindow(*w, static_cast<long long>(w->top) + rowOffset, CentredStart(left, left + w->width, text),
              text);
}

int OpenWindowCount() { return static_cast<int>(Stack().windows.size()); }

const TextWindow* TopWindow() {
  const WindowStackState& stack = Stack();
  return stack.windows.empty() ? nullptr : &stack.windows.back();
}

void RemoveEveryWindow() {
  while (OpenWindowCount() > 0) RemoveWindow();
}

void EmptyWindowStack() { Stack().windows.clear(); }

ScopedWindow::ScopedWindow(int top, int left, int height, int width, int attr, int frameStyle, int shadowSide,
                           int explode)
    : exceptionsAtOpening_(std::uncaught_exceptions()) {
  MakeWindow(top, left, height, width, attr, frameStyle, shadowSide, explode);
  level_ = OpenWindowCount();
  serial_ = TopWindow()->serial;
}

ScopedWindow::ScopedWindow(const WindowPlace& place, int attr, int frameStyle, int shadowSide, int explode)
    : ScopedWindow(place.top, place.left, place.height, place.width, attr, frameStyle, shadowSide, explode) {}

ScopedWindow::ScopedWindow(ScopedWindow&& other) noexcept
    : level_(other.level_), serial_(other.serial_), exceptionsAtOpening_(other.exceptionsAtOpening_) {
  other.level_ = 0;
}

ScopedWindow::~ScopedWindow() { letGo(std::uncaught_exceptions() > exceptionsAtOpening_); }

void ScopedWindow::close() { letGo(false); }

bool ScopedWindow::isOpen() const {
  const WindowStackState& stack = Stack();
  return level_ > 0 && static_cast<int>(stack.windows.size()) >= level_ &&
         stack.windows[static_cast<std::size_t>(level_ - 1)].serial == serial_;
}

void ScopedWindow::letGo(bool unwinding) noexcept {
  if (isOpen()) {
    WindowStackState& stack = Stack();
    if (unwinding) {
      stack.windows.erase(stack.windows.begin() + (level_ - 1), stack.windows.end());
    } else {
      while (static_cast<int>(stack.windows.size()) >= level_) RemoveWindow();
    }
  }
  level_ = 0;
}
