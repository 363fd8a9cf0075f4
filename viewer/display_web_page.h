#pragma once
// A display as one self-contained HTML page: the cells of a caller's screen
// (caller_screen.h) in a preformatted block, each run of one attribute a
// span with the colours as CSS classes, the 16 DOS colours, bold as the
// bright foregrounds, blink as a CSS animation (left still for a reader who
// asks for reduced motion). Every code page 437 code becomes its glyph from
// the one glyph table, and every character that HTML gives a meaning
// (& < > ") is written as its entity, in the text as in the title: nothing
// in a display file reaches the page as markup. The page needs no script,
// and its content security policy allows none.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "viewer/caller_screen.h"
#include "generator/sauce_record.h"

// The colour 0-15 of the DOS text screen (0 black, 1 blue ... 6 brown, 7
// light grey, 8 dark grey ... 15 white) as 0xRRGGBB.
std::uint32_t DosColour(int colour);

// The page written row by row as the rows come (CallerScreen::streamRows),
// in pieces of about 64 KiB to `write`: the head when made, each row, and
// the end with finish(). `title` is code page 437 text (a SAUCE title, a
// file name). With iCE colours (`look`) the top bit of an attribute is a
// bright background (b8-b15), not blink; a letter width of 9 widens every
// cell by an eighth, as the VGA's ninth column does.
class DisplayWebPage {
 public:
  using Write = std::function<void(std::string_view)>;
  DisplayWebPage(std::string_view title, const PageLook& look, Write write);
  void row(std::span<const CallerCell> cells);
  void finish();

 private:
  void flushIfFull();
  Write write_;
  PageLook look_;
  std::string out_;
};

// The page of a whole screen (every row of its page) at once.
void WriteDisplayWebPage(const CallerScreen& screen, std::string_view title,
                         const std::function<void(std::string_view)>& write, const PageLook& look = {});
