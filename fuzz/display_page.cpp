// The reading of a display file and its web page over arbitrary bytes: the
// scanner hands out the same pieces however the bytes are cut into loads,
// and the page holds no markup but its own (its span tags), nothing from
// the file or the title: every < > & " of them is an entity.
//
// Input: one byte n, then a title of n % 64 bytes, then the display.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/caller_screen.h"
#include "viewer/display_scanner.h"
#include "viewer/display_web_page.h"

namespace {

// Writes every piece the scanner hands out as one line of text.
struct Recorder {
  std::string pieces;
  std::size_t run(std::string_view rest) {
    const std::size_t length = display_scanning::PlainRunLength(rest);
    text(rest.substr(0, length));
    return length;
  }
  void text(std::string_view characters) {
    // Runs may end at a load's end, so characters are recorded one by one.
    for (char c : characters) pieces += std::string("t") + c + "\n";
  }
  void lineEnd() { pieces += "e\n"; }
  void sequence(const ControlSequence& sequence) { pieces += "s" + std::string(sequence.bytes) + "\n"; }
};

std::string scanned(std::string_view display, std::size_t load) {
  DisplayScanner scanner;
  Recorder recorder;
  for (std::size_t at = 0; at < display.size() && !scanner.ended(); at += load) {
    scanner.feed(display.substr(at, load), recorder);
  }
  scanner.finish(recorder);
  return recorder.pieces;
}

bool startsWith(std::string_view text, std::size_t at, std::string_view start) {
  return text.substr(at, start.size()) == start;
}

// The length of the page's own tag at `at`, or 0 for anything else.
std::size_t ownTag(std::string_view page, std::size_t at) {
  if (startsWith(page, at, "</span>")) return 7;
  if (!startsWith(page, at, "<span class=\"f")) return 0;
  std::size_t end = at + 14;
  while (end < page.size() && page[end] >= '0' && page[end] <= '9') ++end;
  if (!startsWith(page, end, " b") || end + 2 >= page.size()) return 0;
  end += 3;
  if (startsWith(page, end, " k")) end += 2;
  return startsWith(page, end, "\">") ? end + 2 - at : 0;
}

void checkText(std::string_view text, bool spansAllowed) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '<') {
      const std::size_t tag = spansAllowed ? ownTag(text, at) : 0;
      if (tag == 0) std::abort();
      at += tag - 1;
    } else if (c == '>' || c == '"') {
      std::abort();
    } else if (c == '&') {
      if (!startsWith(text, at, "&amp;") && !startsWith(text, at, "&lt;") && !startsWith(text, at, "&gt;") &&
          !startsWith(text, at, "&quot;")) {
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t titleSize = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]) % 64, size - 1);
  const std::string title = bytes.substr(1, titleSize);
  const std::string display = bytes.substr(1 + titleSize);

  const std::string whole = scanned(display, display.size() + 1);
  for (std::size_t load : {1, 2, 3, 7, 64}) {
    if (scanned(display, load) != whole) std::abort();
  }

  CallerScreen screen;
  screen.showFile(display);
  std::string page;
  WriteDisplayWebPage(screen, title, [&](std::string_view piece) { page += piece; });
  const std::size_t titleStart = page.find("<title>") + 7;
  const std::size_t titleEnd = page.find("</title>");
  const std::size_t blockStart = page.find("<pre>") + 5;
  const std::size_t blockEnd = page.find("</pre>");
  if (titleEnd == std::string::npos || blockEnd == std::string::npos || page.rfind("<pre>") + 5 != blockStart ||
      page.rfind("</pre>") != blockEnd) {
    std::abort();
  }
  checkText(std::string_view(page).substr(titleStart, titleEnd - titleStart), false);
  const std::string_view block = std::string_view(page).substr(blockStart, blockEnd - blockStart);
  checkText(block, true);
  std::size_t rows = 0;
  for (char c : block) rows += c == '\n' ? 1 : 0;
  if (rows != static_cast<std::size_t>(screen.rowCount())) std::abort();
  return 0;
}
