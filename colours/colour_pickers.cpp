#include "colours/colour_pickers.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "colours/ansi_fragments.h"
#include "toolkit/cells.h"
#include "toolkit/menus.h"

namespace {

ColourPickerVariant pickerVariant = ColourPickerVariant::Placardo;

struct Shade {
  const char* item;
  const char* code;
  int number;
};

struct ColourFamily {
  const char* item;  // entry of the foreground menu
  std::vector<Shade> shades;
};

// The blink shades of blue .. magenta are bold blinking in the ANSI file but
// show the darker colour blinking on screen; the numbers are kept that way so
// that samples look as they always have.
const std::array<ColourFamily, 8>& ForegroundFamilies() {
  static const std::array<ColourFamily, 8> families = {{
      {"BLUE         ",
       {{"BLUE - Normal", "[0;34;", 1},
        {"BLUE - Bold  ", "[0;1;34;", 9},
        {"BLUE - Blink ", "[0;1;5;34;", 17}}},
      {"GREEN        ",
       {{"GREEN - Normal", "[0;32;", 2},
        {"GREEN - Bold  ", "[0;1;32;", 10},
        {"GREEN - Blink ", "[0;1;5;32;", 18}}},
      {"CYAN         ",
       {{"CYAN - Normal", "[0;36;", 3},
        {"CYAN - Bold  ", "[0;1;36;", 11},
        {"CYAN - Blink ", "[0;1;5;36;", 19}}},
      {"RED          ",
       {{"RED - Normal", "[0;31;", 4}, {"RED - Bold  ", "[0;1;31;", 12}, {"RED - Blink ", "[0;1;5;31;", 20}}},
      {"MAGENTA      ",
       {{"MAGENTA - Normal", "[0;35;", 5},
        {"MAGENTA - Bold  ", "[0;1;35;", 13},
        {"MAGENTA - Blink ", "[0;1;5;35;", 21}}},
      {"YELLOW       ",
       {{"BROWN  - Normal", "[0;33;", 6},
        {"BROWN  - Blink ", "[0;5;33;", 22},
        {"YELLOW - Bold  ", "[0;1;33;", 14},
        {"YELLOW - Blink ", "[0;1;5;33;", 30}}},
      {"WHITE        ",
       {{"WHITE - Normal", "[0;37;", 7},
        {"WHITE - Bold  ", "[0;1;37;", 15},
        {"WHITE - Blink ", "[0;1;5;37;", 31}}},
      {"BLACK        ",
       {{"BLACK - Normal", "[0;30;", 0},
        {"BLACK - Blink ", "[0;5;30;", 16},
        {"GREY  - Normal", "[0;1;30;", 8},
        {"GREY  - Blink ", "[0;5;1;30;", 24}}},
  }};
  return families;
}

constexpr int kBlackFamily = 8;

struct BackgroundEntry {
  const char* item;
  const char* code;
  int number;
};

constexpr std::array<BackgroundEntry, 8> kBackgrounds = {{
    {"BLUE         ", "44m", 1},
    {"GREEN        ", "42m", 2},
    {"CYAN         ", "46m", 3},
    {"RED          ", "41m", 4},
    {"MAGENTA      ", "45m", 5},
    {"BROWN        ", "43m", 6},
    {"WHITE        ", "47m", 7},
    {"BLACK        ", "40m", 0},
}};

// Up, left, right and down arrows of code page 437.
const std::string kArrows = "\x18\x1b\x1a\x19";

MenuSpec PickerMenu(int width, int attr, int highlightAttr, std::string title) {
  MenuSpec menu;
  PlaceMenu(menu, {5, 5, width, attr, highlightAttr, 3, 1});
  menu.title = std::move(title);
  return menu;
}

// Borduro's black: the bold code for black and its blink.
Shade VariantShade(int family, const Shade& shade, int shadeNumber) {
  if (family != kBlackFamily || pickerVariant != ColourPickerVariant::Borduro) return shade;
  if (shadeNumber == 1) return {shade.item, "[0;1;30;", shade.number};
  if (shadeNumber == 2) return {shade.item, "[0;1;5;30;", shade.number};
  return shade;
}

// The words of a menu entry or a written name, lower case: "BROWN  - Normal"
// gives "brown", "normal".
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte) && byte < 128) {
      word.push_back(static_cast<char>(std::tolower(byte)));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string JoinedWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// Every shade of the foreground menus, as the current variant picks it.
template <typename Visit>
void EachShade(Visit visit) {
  const auto& families = ForegroundFamilies();
  for (std::size_t family = 0; family < families.size(); ++family) {
    const auto& shades = families[family].shades;
    for (std::size_t shade = 0; shade < shades.size(); ++shade) {
      visit(VariantShade(static_cast<int>(family + 1), shades[shade], static_cast<int>(shade + 1)));
    }
  }
}

}  // namespace

std::string ColourChoice::sequence() const { return AnsiSequence(foregroundCode, backgroundCode); }

void SetColourPickerVariant(ColourPickerVariant variant) { pickerVariant = variant; }

void pickForeground(ColourChoice& choice) {
  const auto& families = ForegroundFamilies();
  for (;;) {
    MenuSpec first = PickerMenu(15, ColourAttr(15, 1), ColourAttr(14, 5), "FG Colors" + kArrows);
    for (const auto& family : families) first.items.emplace_back(family.item);
    const int family = PullDownMenu(first);
    if (family < 1 || family > static_cast<int>(families.size())) continue;

    const auto& shades = families[static_cast<std::size_t>(family - 1)].shades;
    MenuSpec shadeMenu = PickerMenu(30, ColourAttr(15, 5), ColourAttr(14, 1), kArrows);
    for (const auto& shade : shades) shadeMenu.items.emplace_back(shade.item);
    const int shadeNumber = PullDownMenu(shadeMenu);
    if (shadeNumber >= 1 && shadeNumber <= static_cast<int>(shades.size())) {
      const Shade picked =
          VariantShade(family, shades[static_cast<std::size_t>(shadeNumber - 1)], shadeNumber);
      choice.foregroundCode = picked.code;
      choice.foregroundNumber = picked.number;
      return;
    }
    if (family == kBlackFamily) {
      // Esc among the blacks still means black.
      const Shade black = VariantShade(family, shades.front(), 1);
      choice.foregroundCode = black.code;
      choice.foregroundNumber = black.number;
      return;
    }
    // Esc in another shade menu: back to the colours.
  }
}

void pickBackground(ColourChoice& choice) {
  MenuSpec menu = PickerMenu(15, ColourAttr(15, 5), ColourAttr(14, 1), "BG Colors" + kArrows);
  for (const auto& entry : kBackgrounds) menu.items.emplace_back(entry.item);
  const int picked = PullDownMenu(menu);
  if (picked >= 1 && picked <= static_cast<int>(kBackgrounds.size())) {
    const auto& entry = kBackgrounds[static_cast<std::size_t>(picked - 1)];
    choice.backgroundCode = entry.code;
    choice.backgroundNumber = entry.number;
    return;
  }
  choice.backgroundCode = "40m";
  choice.backgroundNumber = 0;
}

std::optional<ColourChoice> ChoiceOfSequence(std::string_view sequence) {
  const auto& families = ForegroundFamilies();
  std::optional<ColourChoice> substituted;
  for (const auto& background : kBackgrounds) {
    for (std::size_t family = 0; family < families.size(); ++family) {
      const auto& shades = families[family].shades;
      for (std::size_t shade = 0; shade < shades.size(); ++shade) {
        const Shade picked =
            VariantShade(static_cast<int>(family + 1), shades[shade], static_cast<int>(shade + 1));
        if (AnsiSequence(picked.code, background.code) != sequence) continue;
        ColourChoice choice{picked.code, picked.number, background.code, background.number};
        // A shade of its own code shows what its name says.
        if (picked.code == std::string_view(shades[shade].code)) return choice;
        if (!substituted) substituted = choice;
      }
    }
  }
  return substituted;
}

std::optional<std::string> ColourChoiceName(const ColourChoice& choice) {
  std::optional<std::string> foreground;
  EachShade([&](const Shade& shade) {
    if (!foreground && shade.code == choice.foregroundCode && shade.number == choice.foregroundNumber) {
      foreground = JoinedWords(WordsOf(shade.item));
    }
  });
  for (const auto& background : kBackgrounds) {
    if (foreground && background.code == choice.backgroundCode &&
        background.number == choice.backgroundNumber) {
      return *foreground + " on " + JoinedWords(WordsOf(background.item));
    }
  }
  return std::nullopt;
}

std::optional<ColourChoice> ChoiceNamed(std::string_view name) {
  std::vector<std::string> words = WordsOf(name);
  ColourChoice choice;
  choice.backgroundCode = "40m";
  choice.backgroundNumber = 0;
  if (words.size() >= 2 && words[words.size() - 2] == "on") {
    bool found = false;
    for (const auto& background : kBackgrounds) {
      if (WordsOf(background.item) == std::vector<std::string>{words.back()}) {
        choice.backgroundCode = background.code;
        choice.backgroundNumber = background.number;
        found = true;
      }
    }
    if (!found) return std::nullopt;
    words.resize(words.size() - 2);
  }
  if (words.size() == 1) {
    // No shade named: the normal one, else (yellow) the bold one.
    bool normal = false;
    EachShade([&](const Shade& shade) {
      normal = normal || WordsOf(shade.item) == std::vector{words[0], std::string("normal")};
    });
    words.emplace_back(normal ? "normal" : "bold");
  }
  std::optional<ColourChoice> found;
  EachShade([&](const Shade& shade) {
    if (!found && WordsOf(shade.item) == words) {
      found = choice;
      found->foregroundCode = shade.code;
      found->foregroundNumber = shade.number;
    }
  });
  return found;
}

std::optional<ColourChoice> ChoiceOfScreenColours(int foregroundNumber, int backgroundNumber) {
  std::optional<ColourChoice> found;
  EachShade([&](const Shade& shade) {
    if (found || shade.number != foregroundNumber) return;
    for (const auto& background : kBackgrounds) {
      if (background.number == backgroundNumber) {
        found = ColourChoice{shade.code, shade.number, background.code, background.number};
      }
    }
  });
  return found;
}
