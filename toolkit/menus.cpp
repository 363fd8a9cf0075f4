#include "toolkit/menus.h"

#include <algorithm>
#include <cstdlib>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/sounds.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/windows.h"

namespace {

// x / 2 rounded to the nearest integer, a half going to the even neighbour.
long long HalfRoundedToEven(long long x) {
  const long long lower = x >= 0 ? x / 2 : -((-x + 1) / 2);  // floor(x / 2)
  if (x % 2 == 0) return lower;
  return lower % 2 == 0 ? lower : lower + 1;
}

// Choices outside the list wrap round, as they do while moving the bar.
int Wrapped(int choice, int count) {
  if (choice > count) return 1;
  if (choice < 1) return count;
  return choice;
}

}  // namespace

MenuSpec& ProgramMenu() { return TheToolkit().programMenu; }

void PlaceMenu(MenuSpec& menu, const MenuLayout& layout) {
  menu.top = layout.top;
  menu.left = layout.left;
  menu.width = layout.width;
  menu.attr = layout.attr;
  menu.highlightAttr = layout.highlightAttr;
  menu.frameStyle = layout.frameStyle;
  menu.shadowSide = layout.shadowSide;
  menu.explode = 1;
  menu.initialChoice = 1;
  menu.choice = 1;
}

int PullDownMenu(MenuSpec& menu) {
  const int count = static_cast<int>(menu.items.size());
  if (count == 0) {
    // Nothing to choose from: the same answer as Esc, with nothing shown.
    menu.choice = 0;
    return 0;
  }
  const ScopedWindow window(menu.top, menu.left, count + 2, menu.width, menu.attr, menu.frameStyle,
                            menu.shadowSide, menu.explode);
  WindowTitle(menu.title, 2);
  // Centred between left and left + width on row top + i; through the
  // window, so that an item too long for it cannot outlast the window.
  for (int i = 1; i <= count; ++i) WindowCentre(i, menu.items[static_cast<std::size_t>(i - 1)]);
  if (menu.choice == 0) menu.choice = menu.initialChoice != 0 ? menu.initialChoice : 1;
  menu.choice = Wrapped(menu.choice, count);

  while (true) {
    PaintBlock(menu.top + menu.choice, menu.left + 1, 1, menu.width - 2, menu.highlightAttr);
    const KeyCode read = WaitKey();
    PaintBlock(menu.top + menu.choice, menu.left + 1, 1, menu.width - 2, menu.attr);
    // Of the extended keys only the four cursor keys move the bar. The
    // others (Alt keys, function keys no screen binds) are ignored, though
    // some reduce to an action character: Alt-X to "-", Alt-M to "2",
    // Alt-] to Esc.
    if (read.size() == 2 && read != keys::Up && read != keys::Down && read != keys::Left &&
        read != keys::Right)
      continue;
    const KeyCode key = ReduceKey(read);
    if (key.size() != 1) continue;
    switch (key[0]) {
      case 'H':  // Up
      case 'K':  // Left
      case '-':
      case '8':
      case '4':
        --menu.choice;
        break;
      case 'P':  // Down
      case 'M':  // Right
      case '+':
      case '2':
      case '6':
        ++menu.choice;
        break;
      case '\r':
        return menu.choice;
      case '\x1b':
        menu.choice = 0;
        return 0;
      default:
        break;
    }
    menu.choice = Wrapped(menu.choice, count);
  }
}

DrawnTitleBox TitleBox(int row1, int col1, int row2, int col2, int fg, int bg,
                       const std::string& givenTitle) {
  std::string title = givenTitle;
  Screen& screen = TheScreen();
  const bool colourDisplay = TheBackend().hasColours();
  const int savedForeground = screen.printForeground();
  const int savedBackground = screen.printBackground();
  const int savedRow = screen.cursorRow();
  const int savedColumn = screen.cursorColumn();

  col1 = std::min(col1, kScreenColumns);
  col2 = std::min(col2, kScreenColumns);
  row1 = std::max(row1, 1);
  col1 = std::max(col1, 1);
  row2 = std::max(row2, 1);
  col2 = std::max(col2, 1);
  row1 = std::min(row1, kScreenRows);
  row2 = std::min(row2, kScreenRows);
  if (fg < 0) fg = 0;
  if (bg < 0) bg = 0;
  bg %= 8;
  fg %= 32;

  if (std::abs(row1 - row2) < 1 || std::abs(col1 - col2) < 2) {
    LowBuzz();
    return DrawnTitleBox{.drawn = false, .foreground = fg, .background = bg, .title = title};
  }
  const int attr = 16 * bg + fg % 16 + (fg > 15 ? 128 : 0);
  const int titleRow = row1;
  const int top = std::min(row1, row2);
  const int bottom = std::max(row1, row2);
  const int left = std::min(col1, col2);
  const int right = std::max(col1, col2);

  screen.setPrintColour(fg, bg);
  for (int r = top + 1; r <= bottom - 1; ++r) {
    for (int c = left; c <= right; ++c) {
      screen.locate(r, c);
      screen.print(" ");
    }
  }
  constexpr int kDoubleLine = 2;
  DrawBorder(top, left, bottom - top + 1, right - left + 1, attr, kDoubleLine);

  const int titleLength = static_cast<int>(title.size());
  if (titleLength >= 1 && titleLength <= right - left - 3) {
    title = "[ " + title + " ]";
    if (colourDisplay) {
      const long long column = HalfRoundedToEven(kScreenColumns + 2 - static_cast<long long>(title.size()));
      screen.setPrintColour(fg, bg);
      screen.locate(titleRow, static_cast<int>(column));
      screen.print(title);
    }
  }

  screen.locate(savedRow, savedColumn);
  // Put back on every display: a monochrome one would otherwise keep the
  // blanking colour (black on black for the screen blank) for later prints.
  screen.setPrintColour(savedForeground, savedBackground);
  return DrawnTitleBox{.drawn = true, .foreground = fg, .background = bg, .title = title};
}

void RevealText(int row, int leftCol, int rightCol, int fg, int bg, std::string& text) {
  Screen& screen = TheScreen();
  const long long centre = HalfRoundedToEven(static_cast<long long>(rightCol) - leftCol);
  if (text.size() % 2 != 0) text.push_back(' ');
  const std::size_t half = text.size() / 2;
  for (std::size_t i = 1; i <= half; ++i) {
    // The cursor stops at the screen's edges; a column far beyond them is
    // pinned first so that it cannot overflow.
    const long long column = std::clamp(centre - static_cast<long long>(i), -65536LL, 65536LL);
    screen.locate(row, static_cast<int>(column));
    screen.setPrintColour(fg, bg);
    screen.print(text.substr(0, i) + text.substr(text.size() - i));
    TheBackend().presentFrame(screen);
  }
}

void RevealText(int row, int leftCol, int rightCol, int fg, int bg, const std::string& text) {
  std::string copy = text;
  RevealText(row, leftCol, rightCol, fg, bg, copy);
}
