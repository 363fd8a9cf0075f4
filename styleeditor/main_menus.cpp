#include "styleeditor/main_menus.h"

#include "toolkit/cells.h"

MenuSpec MainFlowMenu(std::vector<std::string> items) {
  MenuSpec menu;
  menu.top = 10;
  menu.left = 26;
  menu.width = 26;
  menu.items = std::move(items);
  menu.title = "";
  menu.attr = ColourAttr(14, 1);
  menu.highlightAttr = ColourAttr(0, 7);
  menu.frameStyle = 4;
  menu.shadowSide = 2;
  menu.explode = 1;
  menu.initialChoice = 1;
  menu.choice = 1;
  return menu;
}
