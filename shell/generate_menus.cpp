#include "shell/generate_menus.h"

#include "shell/placardo_run.h"
#include "toolkit/cells.h"
#include "toolkit/menus.h"

namespace {

constexpr int kShadeFrame = 5;
constexpr int kNoTitleFrame = 7;

}  // namespace

int GenerationMenu(const std::vector<std::string>& items) {
  MenuSpec& menu = ProgramMenu();
  PlaceMenu(menu, {3, 48, 28, ColourAttr(14, 1), ColourAttr(15, 5), 4, 2});
  menu.items = items;
  return PullDownMenu(menu);
}

int GenerationMenu(const std::string& title, const std::vector<std::string>& items) {
  ProgramMenu().title = title;
  return GenerationMenu(items);
}

const std::vector<std::string>& TitleFrameItems() {
  static const std::vector<std::string> items = {
      "Flare  Box   ",    "Single Box   ",          "Double Box   ", "Thick  Box   ",
      "\xB0      Box   ", "\x11\xCD\x10    Box   ", "None         ",
  };
  return items;
}

TitleChoice ChooseTitleFrame() {
  const int choice = GenerationMenu("TITLE FRAME", TitleFrameItems());
  if (choice == kNoTitleFrame) {
    TheGenerationState().titleNone = true;
    return TitleChoice::None;
  }
  return static_cast<TitleChoice>(choice == 0 ? kShadeFrame : choice);
}

std::optional<WriteMode> ChooseWriteMode() {
  switch (GenerationMenu({"Overwrite Old Display", "Add to Current Display"})) {
    case 1:
      return WriteMode::New;
    case 2:
      return WriteMode::Added;
    default:
      return std::nullopt;
  }
}
