#pragma once
// The menus of the Generate command and the two questions every internal
// style asks: the title frame and new or added display.

#include <optional>
#include <string>
#include <vector>

#include "generator/display_job.h"

// One menu of the Generate command, shown through the program-wide menu
// settings with the geometry they all share: top row 3, column 48, width 28,
// 14 on 1 with the bar in 15 on 5, frame style 4, shadow on the right,
// exploding, the bar starting on item 1. Returns the item chosen, 0 after Esc.
int GenerationMenu(const std::string& title, const std::vector<std::string>& items);
// The same without a title of its own: the menu keeps the title of the menu
// shown before it.
int GenerationMenu(const std::vector<std::string>& items);

// The seven items of the title-frame menu, 13 characters each.
const std::vector<std::string>& TitleFrameItems();

// "TITLE FRAME": items 1-6 choose those title frames, item 7 ("None") sets
// titleNone; Esc takes the shade frame (5). Returns the choice; the title
// lines are made from it with the display's job (display_request.h).
TitleChoice ChooseTitleFrame();

// "Overwrite Old Display" (New) or "Add to Current Display" (Added); nothing
// after Esc. The menu shows the title of the menu before it.
std::optional<WriteMode> ChooseWriteMode();
