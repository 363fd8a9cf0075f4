#pragma once
// The foreground and background colour pickers shared by placardo and
// borduro. Each is a chain of pull-down menus; the result is the ANSI code
// that goes into display files and the number used for on-screen samples.

#include <optional>
#include <string>
#include <string_view>

struct ColourChoice {
  std::string foregroundCode = "[0;37;";  // "[0;" + optional "1;" / "5;" + 30..37 + ";"
  int foregroundNumber = 7;               // 0..15, plus 16 for a blinking choice
  std::string backgroundCode = "40m";     // 40..47 + "m"
  int backgroundNumber = 0;               // 0..7

  // Escape + foregroundCode + backgroundCode.
  std::string sequence() const;
};

// The two programs differ only in the black shade menu: borduro writes black
// as "[0;1;30;" (the grey code) and its blink as "[0;1;5;30;".
enum class ColourPickerVariant { Placardo, Borduro };
void SetColourPickerVariant(ColourPickerVariant variant);

// Foreground menu ("FG Colors"), then the chosen colour's shade menu. Esc in
// the foreground menu shows it again: a foreground must be picked. Esc in the
// black shade menu picks plain black; Esc in any other shade menu goes back
// to the foreground menu, so the result is always a complete colour. Fills
// foregroundCode and foregroundNumber only.
void pickForeground(ColourChoice& choice);

// Background menu ("BG Colors"); Esc picks black. Fills backgroundCode and
// backgroundNumber only.
void pickBackground(ColourChoice& choice);

// A pick in the words of the pickers' menus, lower case: the shade entry,
// "on" and the background entry ("yellow bold on blue", "brown normal on
// black"). Nothing for a choice no pick makes.
std::optional<std::string> ColourChoiceName(const ColourChoice& choice);

// The pick (in the current variant) that a name in those words makes: a
// colour and shade of the shade menus ("yellow bold", "blue blink", "grey
// normal"; without a shade the normal one, or for yellow, which has none,
// the bold one), then "on" and a colour of the background menu, black when
// left out (as Esc there picks). Any case; blanks or "-" between the words.
// Nothing for any other text.
std::optional<ColourChoice> ChoiceNamed(std::string_view name);

// The pick whose screen colours these are (each foreground number belongs
// to one shade), for a colour whose sequence no pick gives.
std::optional<ColourChoice> ChoiceOfScreenColours(int foregroundNumber, int backgroundNumber);

// The choice the pickers (in the current variant) make that gives
// `sequence`, for a colour read back from a file. Where two picks give the
// same sequence (borduro's "BLACK - Normal" and "GREY  - Normal" are both
// bold black), the one whose name says how the sequence looks is taken.
// Nothing when no pick gives it.
std::optional<ColourChoice> ChoiceOfSequence(std::string_view sequence);
