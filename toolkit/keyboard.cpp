#include "toolkit/keyboard.h"

#include <array>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "platform/terminal/runtime.h"
#include "toolkit/toolkit_state.h"

namespace {

KeyboardState& State() { return TheToolkit().keyboard; }

// Everything of the console a hot-key handler might disturb, put back when
// it returns (or leaves by an exception), so the interrupted screen goes on
// exactly as it was.
class SuspendedScreen {
 public:
  explicit SuspendedScreen(const KeyCode& key)
      : key_(key),
        cells_(TheScreen().cells()),
        row_(TheScreen().cursorRow()),
        column_(TheScreen().cursorColumn()),
        visible_(TheScreen().cursorVisible()),
        shape_(TheScreen().cursorShape()),
        foreground_(TheScreen().printForeground()),
        background_(TheScreen().printBackground()) {
    State().running.insert(key_);
  }
  SuspendedScreen(const SuspendedScreen&) = delete;
  SuspendedScreen& operator=(const SuspendedScreen&) = delete;
  ~SuspendedScreen() {
    Screen& screen = TheScreen();
    screen.locate(row_, column_);
    screen.setCursorVisible(visible_);
    screen.setCursorShape(shape_);
    screen.setPrintColour(foreground_, background_);
    State().running.erase(key_);
  }
  // Called on a normal return only: a handler that ends in a failure leaves
  // the screen to the error trap, which redraws it anyway.
  void restoreCells() const {
    for (int index = 0; index < kScreenCells; ++index)
      *TheScreen().cellAtIndex(index) = cells_[static_cast<std::size_t>(index)];
  }

 private:
  KeyCode key_;
  std::array<ScreenCell, kScreenCells> cells_;
  int row_;
  int column_;
  bool visible_;
  CursorShape shape_;
  int foreground_;
  int background_;
};

enum class Fetched { Nothing, HotKeyHandled, Buffered };

// Reads one key from the backend. A bound hot key runs its handler (or is
// dropped while its own handler runs) and never reaches the buffer.
Fetched FetchKey(int timeoutMs) {
  KeyCode key = TheBackend().readKey(timeoutMs);
  if (key.empty()) return Fetched::Nothing;
  KeyboardState& state = State();
  auto bound = state.hotKeys.find(key);
  if (bound == state.hotKeys.end()) {
    state.buffer.push_back(std::move(key));
    return Fetched::Buffered;
  }
  if (state.running.count(key) == 0) {
    // A copy, so that a handler rebinding its own key cannot pull the
    // function out from under itself.
    std::function<void()> handler = bound->second;
    SuspendedScreen suspended(key);
    handler();
    suspended.restoreCells();
  }
  return Fetched::HotKeyHandled;
}

// Fills the buffer with one key if the backend has one now; hot keys that
// come first are handled on the way.
bool PeekKey() {
  KeyboardState& state = State();
  while (state.buffer.empty()) {
    if (FetchKey(0) == Fetched::Nothing) return false;
  }
  return true;
}

KeyCode TakeBuffered() {
  KeyboardState& state = State();
  KeyCode key = std::move(state.buffer.front());
  state.buffer.pop_front();
  return key;
}

}  // namespace

KeyCode PollKey() { return PeekKey() ? TakeBuffered() : KeyCode(); }

bool KeyWaiting() { return PeekKey(); }

KeyCode WaitKey() {
  KeyboardState& state = State();
  while (state.buffer.empty()) {
    // Present before every block: a hot-key handler may have changed and
    // restored the screen since the last present.
    TheBackend().present(TheScreen());
    FetchKey(-1);
  }
  return TakeBuffered();
}

void WaitForEsc() {
  while (WaitKey() != keys::Esc) {
  }
}

void WaitSeconds(int seconds) {
  TheBackend().present(TheScreen());
  if (seconds > 0) TheClock().sleepMilliseconds(seconds * 1000);
}

void FlushKeys() {
  State().buffer.clear();
  // Keys the backend already holds count as typed ahead too.
  while (true) {
    KeyCode key = TheBackend().readKey(0);
    if (key.empty()) break;
  }
}

KeyCode ReduceKey(const KeyCode& key) { return key.size() == 2 ? key.substr(1) : key; }

void FunctionKeysOff() {
  KeyboardState& state = State();
  for (int number = 1; number <= 10; ++number) state.hotKeys.erase(keys::F(number));
}

void BindHotKey(const KeyCode& key, std::function<void()> handler) {
  if (handler) {
    State().hotKeys[key] = std::move(handler);
  } else {
    State().hotKeys.erase(key);
  }
}
