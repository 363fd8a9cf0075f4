#include "styleeditor/main_menus.h"

#include "toolkit/cells.h"

MenuSpec MainFlowMenu(std::vector<std::string> items) {
  MenuSpec menu;
  PlaceMenu(menu, {10, 26, 26, ColourAttr(14, 1), ColourAttr(0, 7), 4, 2});
  menu.items = std::move(items);
  return menu;
}
