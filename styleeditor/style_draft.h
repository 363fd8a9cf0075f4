#pragma once
// The style being designed: up to five nested frames of eight border
// characters, each element with its own colour, and a colour for the
// bulletin text. One draft lives for the whole run of the editor.

#include <array>
#include <optional>
#include <string>

constexpr int kMaxFrames = 5;
constexpr int kFrameElements = 8;

// The eight elements of a frame, in the order the entry screen asks for them
// (and the order of FrameDef::elements).
enum FrameElement {
  TopLeftCorner = 0,
  TopRightCorner,
  TopLine,
  BottomLine,
  LeftVertical,
  RightVertical,
  BottomLeftCorner,
  BottomRightCorner,
};

// One colour pick: the screen numbers for the on-screen sample and the ANSI
// sequence for the file. Never picked: 0, 0 and an empty sequence.
struct ElementColour {
  int foreground = 0;  // 0..31, 16 and more blink
  int background = 0;  // 0..7
  std::string sequence;
};

struct FrameElementDef {
  std::string entry;  // the typed character number, up to 3 characters
  ElementColour colour;
};

struct FrameDef {
  std::array<FrameElementDef, kFrameElements> elements;
};

struct StyleDraft {
  std::string name;  // 1 to 8 characters, upper case; the file is NAME.STY
  int frameCount = 1;
  std::array<FrameDef, kMaxFrames> frames;  // index 0 is the outermost frame
  ElementColour textColour;
};

// The draft of the run (a field of the run's record, styleeditor/
// borduro_run.h, and reset with it).
StyleDraft& TheStyleDraft();

// Empties the 40 character entries; names and colours stay.
void clearCharacters();

// The character code an entry stands for: a decimal number read from the
// start (leading blanks skipped, an optional sign, digits, an optional
// fraction), rounded to the nearest whole number with halves to the even
// neighbour. An entry that does not begin with a number gives 0.
long EntryNumber(const std::string& entry);

// The byte an entry gives when the number is a storable character: 0..255
// except 34, the double quote that would end a quoted field for the reader.
// Otherwise nothing.
std::optional<unsigned char> StorableCharacter(const std::string& entry);

// The byte written and drawn for an entry; entries are checked when typed,
// so anything out of range here counts as 0.
unsigned char EntryCharacter(const std::string& entry);
