#pragma once
// The codes a bulletin text may hold, and what the display files make of
// them. A code takes no column: MONO and TEXT show the line without it; the
// ANSI file gets a colour code as the ANSI colour sequence of its colour and
// leaves out every other code.
//
// The formats (code_formats.h), each read by a recogniser of its own:
// - ANSI: ESC "[" digits and ";" then "m", of at most kLongestCode bytes, is
//   a colour sequence, kept as it stands. Every other escape sequence (the
//   shapes of escape_sequences.h: a control sequence with any other final
//   byte, a control string, an escape, a lone ESC) is left out of every
//   display file, whether the
//   ANSI format is read or not: callers' terminals would act on it. So is a
//   colour sequence when the ANSI format is not read. When it is read, the
//   cursor-forward sequence ESC "[" n "C" gives the n blanks (1 when n is
//   left out or 0) a terminal leaves, up to the end of the caller's
//   80-column row.
// - Pipe: "|00" .. "|15" set the foreground (PC colour numbers: 0 black,
//   1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, 8 .. 15 the
//   bright ones), "|16" .. "|23" the background 0 .. 7 (blink off), "|24"
//   .. "|31" the background 0 .. 7 with blink (the bright backgrounds where
//   the board shows iCE colours). "||" is one "|". A "|" without two such
//   digits or a second "|" after it is text.
// - Ctrl-A (code 1) and one character: "K" "R" "G" "Y" "B" "M" "C" "W" (or
//   lower case) the foreground, "0" .. "7" the background in the ANSI order
//   (0 black, 1 red, 2 green, 3 brown, 4 blue, 5 magenta, 6 cyan, 7 grey),
//   a code from 0x80 up (code - 127) blanks, "H" bright, "I"
//   blink, "N" normal (grey on black), "-" normal unless only a foreground
//   is set, "_" normal unless no background or blink is set. "A" is a
//   literal Ctrl-A (one column). Any other Ctrl-A code (pauses, clear
//   screen, cursor moves ...) is left out; Ctrl-A '"' takes the rest of the
//   line as a file name and leaves it out too.
// - PCBoard: "@X" and two hex digits, background then foreground (a
//   background of 8 .. F blinks, a foreground of 8 .. F is bright). "@X00"
//   keeps the colour in force and "@XFF" brings it back. "@X" without two hex
//   digits after it is text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/code_formats.h"
#include "generator/escape_sequences.h"

// A text colour as the PC's attribute byte: bits 0-2 the foreground, bit 3
// bright, bits 4-6 the background, bit 7 blink.
using TextAttribute = std::uint8_t;
inline constexpr TextAttribute kNormalAttribute = 0x07;  // grey on black

// The one sequence that shows `attribute` whatever was in force, in the form
// of the colour settings: ESC "[0;", "1;" when bright, "5;" when blinking,
// the foreground 30-37 and ";", the background 40-47 and "m".
std::string AttributeSequence(TextAttribute attribute);
// The attribute characters show in after a colour sequence, starting from
// `attribute`, by the one colour model of escape_sequences.h.
TextAttribute AfterColourSequence(TextAttribute attribute, std::string_view sequence);

// The longest code the reader keeps in one piece of a line: the longest
// escape sequence (a longer colour sequence is taken for another escape
// sequence).
inline constexpr std::size_t kLongestCode = kLongestSequence;

// One change of colour in a line, before visible column `column`.
struct ColourChange {
  enum class Kind : std::uint8_t {
    Sequence,  // an ANSI colour sequence, written as it stands
    Set,       // the colour becomes (colour & keep) | set
    Save,      // the colour in force is kept for Restore
    Restore,   // the colour kept comes back
  };
  Kind kind = Kind::Set;
  TextAttribute keep = 0;
  TextAttribute set = 0;
  TextAttribute when = 0;  // Set: only when (colour & when) != 0; 0: always
  std::uint32_t column = 0;
  std::uint32_t offset = 0;  // Sequence: its bytes in the line's store
  std::uint32_t length = 0;
};

// The colours in force while a line is written: the colour, and the one a
// Restore brings back.
struct LineColours {
  TextAttribute colour = kNormalAttribute;
  TextAttribute saved = kNormalAttribute;
};
// Applies one change; `sequences` holds the bytes of a Sequence change.
void ApplyColourChange(const ColourChange& change, std::string_view sequences, LineColours& colours);

// What a recogniser finds at its lead byte.
struct FoundCode {
  enum class Kind : std::uint8_t {
    Text,          // no code: the lead byte is an ordinary character
    Colour,        // `change` (its column is set by the scanner)
    Character,     // a literal code: one column showing `character`
    Blanks,        // `blanks` columns of blanks
    LeftOut,       // no column, in no display file; `why` tells
    LeftOutLine,   // the same, and so is the rest of the line
    OpenString,    // an escape string that goes on past the text given
    OpenSequence,  // a control sequence that goes on past the text given
  };
  Kind kind = Kind::Text;
  std::size_t length = 1;  // the bytes it takes
  ColourChange change;
  char character = 0;
  std::size_t blanks = 0;
  bool blanksToRowEnd = false;  // Blanks: no further than the caller's row goes
  LeftOutCodes why = LeftOutCodes::EscapeSequences;
};

// One format's codes.
class CodeRecogniser {
 public:
  virtual ~CodeRecogniser() = default;
  // The byte every code of the format starts with.
  virtual char lead() const = 0;
  // The code at the start of `text`, whose first byte is lead(); `text`
  // runs to the end of the part of the line at hand.
  virtual FoundCode read(std::string_view text) const = 0;
};
// The recogniser of a format; for ESC, the one that keeps colour sequences.
const CodeRecogniser& RecogniserOf(CodeFormat format);

// Where a piece of at most `most` bytes of `bytes` may end so that no code of
// any format is cut in two: `most`, or the start of a code that begins in the
// kLongestCode bytes before `most` and ends after it (unless it begins at 0).
// `bytes` holds what follows `most` up to the end of the line, or at least
// kLongestCode bytes of it.
std::size_t CodeSafeEnd(std::string_view bytes, std::size_t most);

// A line as the display files show it: the visible characters (tabs
// expanded, codes left out) and the colour changes among them.
struct ShapedText {
  std::string cells;
  std::vector<ColourChange> changes;  // by column
  std::string sequences;              // bytes of the Sequence changes

  void clear() {
    cells.clear();
    changes.clear();
    sequences.clear();
  }
  // Takes the first `count` cells and the first `changeCount` changes
  // away; later columns move down by `count`.
  void dropFront(std::size_t count, std::size_t changeCount);
};

// Reads the lines of one text with the formats of a job, piece by piece.
class LineScanner {
 public:
  explicit LineScanner(CodeFormats formats);

  // Whether a piece needs Scan: it holds a tab, an ESC or a code's lead
  // byte, or it continues a code left open by the piece before. `special`
  // tells whether it may hold any byte below 32, "|" or "@" (the reader
  // knows).
  bool NeedsScan(std::string_view piece, bool special) const {
    return open_ != Open::None || (special && HoldsCodeByte(piece));
  }
  // A new line of the text begins: nothing goes on from the last one.
  void StartLine() { open_ = Open::None; }
  // Appends the cells and colour changes of `piece`, the next piece of the
  // line, to `into`. A tab goes to the next multiple of 8 columns counted
  // from `origin` columns before into.cells.
  void Scan(std::string_view piece, std::size_t origin, ShapedText& into);
  // The kinds of codes left out since the last call, as LeftOutCodes bits.
  unsigned TakeLeftOut() {
    const unsigned leftOut = leftOut_;
    leftOut_ = 0;
    return leftOut;
  }

 private:
  // What goes on from the piece before: nothing, a control string, the
  // same after an ESC that may begin its terminator, an escape sequence, or
  // the rest of the line.
  enum class Open : std::uint8_t { None, String, StringEscape, Sequence, Line };
  // Whether the piece holds a tab, an ESC or the lead byte of a format read.
  bool HoldsCodeByte(std::string_view piece) const;
  // Skips what an open code of the piece before still takes; returns where
  // the piece goes on.
  std::size_t SkipOpen(std::string_view piece);
  // A control string goes on past `piece`, which holds its end.
  void KeepOpenString(std::string_view piece);
  // An escape sequence goes on past the piece: `sequence`, its bytes there.
  void KeepOpenSequence(std::string_view sequence);

  CodeFormats formats_;
  std::array<const CodeRecogniser*, 256> recognisers_{};  // by lead byte
  std::array<bool, 256> special_{};                       // tab and lead bytes
  Open open_ = Open::None;
  // Of an open sequence, what its next bytes are read after: its first two
  // bytes, and its last where that is an intermediate byte.
  std::string openSequence_;
  unsigned leftOut_ = 0;
};
