#include "styleeditor/main_menus.h"

#include "toolkit/cells.h"

MenuSpec MainFlowMenu(std::vector<std::string> items) {
  MenuSpec spec;
  spec.top = 10;
  spec.left = 26;
  spec.width = 26;
  spec.items = std::move(items);
  spec.title = "";
  spec.attr = ColourAttr(14, 1);
  spec.highlightAttr = ColourAttr(0, 7);
  spec.frameStyle = 4;
  spec.shadowSide = 2;
  spec.explode = 1;
  spec.initialChoice = 1;
  spec.choice = 1;
  return spec;
}
