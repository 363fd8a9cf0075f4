#pragma once
// Pull-down menus, the title box and the revealed text line.

#include <string>
#include <vector>

struct MenuSpec {
  int top = 1;
  int left = 1;
  int width = 10;
  std::vector<std::string> items;  // count is items.size()
  std::string title;
  int attr = 0;
  int highlightAttr = 0;
  int frameStyle = 4;
  int shadowSide = 2;
  int explode = 1;
  int initialChoice = 0;
  int choice = 0;  // in: item to highlight first when not 0; out: chosen, 0 after Esc
};

// Where a menu opens and how it looks.
struct MenuLayout {
  int top = 1;
  int left = 1;
  int width = 10;
  int attr = 0;
  int highlightAttr = 0;
  int frameStyle = 4;
  int shadowSide = 2;
};

// Sets the layout fields of menu and starts it afresh the way every menu of
// both programs opens: exploding, with item 1 highlighted. Items and title
// are left as they are.
void PlaceMenu(MenuSpec& menu, const MenuLayout& layout);

// The program-wide menu settings that the screens fill before each menu;
// a field a screen does not set keeps the value of the menu shown before.
MenuSpec& ProgramMenu();

// Opens the menu, lets the user choose with the cursor keys (wrapping), Enter
// and Esc, removes the window. Returns menu.choice.
int PullDownMenu(MenuSpec& menu);

// What TitleBox drew: the colours after clamping (fg 0-31, bg 0-7), and the
// title bracketed ("[ title ]") when it fits inside the box, as given when
// it does not. A box too flat or too narrow is not drawn (a low buzz).
struct DrawnTitleBox {
  bool drawn = false;
  int foreground = 0;
  int background = 0;
  std::string title;
};

// A double-line box between two corner cells with an optional title centred
// on the screen's width.
DrawnTitleBox TitleBox(int row1, int col1, int row2, int col2, int fg, int bg, const std::string& title);

// Prints text centred between the columns, opening from the middle. An odd
// text gets one blank appended in the caller's variable.
void RevealText(int row, int leftCol, int rightCol, int fg, int bg, std::string& text);
void RevealText(int row, int leftCol, int rightCol, int fg, int bg, const std::string& text);
