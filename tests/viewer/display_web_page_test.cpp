// A display as one HTML page: its cells in their colours, every code as
// its glyph, and nothing of the file as markup.

#include "viewer/display_web_page.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace {

const std::string kEsc = "\x1b";

std::string PageOf(const std::string& display, const std::string& title = "T") {
  CallerScreen screen;
  screen.showFile(display);
  std::string page;
  WriteDisplayWebPage(screen, title, [&](std::string_view piece) { page += piece; });
  return page;
}

// What stands between <pre> and </pre>.
std::string Block(const std::string& page) {
  const std::size_t start = page.find("<pre>");
  // The first closing tag counts, so a raw one coming from the display would cut the block short
  // and show up in a comparison.
  const std::size_t end = page.find("</pre>");
  if (start == std::string::npos || end == std::string::npos || end < start) return "no block";
  return page.substr(start + 5, end - start - 5);
}

// Matches foregrounds 0 to 15, backgrounds 0 to 7 and an optional blink class, nothing looser: a
// span written in another form stays in the text, and ExpectNoMarkup then fails on its brackets.
const std::regex kSpanStart(R"(<span class="f([0-9]|1[0-5]) b[0-7]( k)?">)");

// The block without its span tags: only text and entities may be left.
std::string BlockText(const std::string& page) {
  std::string text = std::regex_replace(Block(page), kSpanStart, "");
  return std::regex_replace(text, std::regex("</span>"), "");
}

// Fails unless `text` holds no markup: no < or >, and every & starts one of
// the four entities the page uses.
void ExpectNoMarkup(const std::string& text, const std::string& what) {
  EXPECT_EQ(text.find('<'), std::string::npos) << what;
  EXPECT_EQ(text.find('>'), std::string::npos) << what;
  for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
    const std::string rest = text.substr(at, 6);
    EXPECT_TRUE(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
                rest.starts_with("&quot;"))
        << what << " at " << at << ": " << rest;
  }
}

std::string Unescaped(std::string text) {
  // The ampersand goes last: the page writes a displayed &lt; as &amp;lt;, which must come back as
  // &lt; and would turn into < if the ampersand were undone first.
  for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                          std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}}) {
    // Resuming one past the replaced character keeps a new & from being read again: &amp;amp;
    // becomes &amp; and stays so.
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

}  // namespace

TEST(DisplayWebPage, RowsAreSpansOfOneAttributeEach) {
  // The blanks keep the grey on black of the opening erase. The black on black set after Hot draws
  // nothing before the line end, so no span may carry it.
  const std::string page = PageOf(kEsc + "[2J" + kEsc + "[1;33;44m\xC9\xCD\xBB" + kEsc + "[0;5;31mHot" +
                                  kEsc + "[0;30;40m\r\n" + kEsc + "[1;37;42m\x0F");
  const std::string blank80 = std::string(80, ' ');
  // 33 is ANSI colour 3, DOS colour 6, and bold adds 8, giving f14; 44 is ANSI 4, DOS 1, giving
  // b1. Row 1 holds 3 + 3 characters and 74 blanks.
  std::string expected = "<span class=\"f14 b1\">╔═╗</span><span class=\"f4 b0 k\">Hot</span>"
                         "<span class=\"f7 b0\">" + std::string(74, ' ') + "</span>\n"
                         "<span class=\"f15 b2\">☼</span><span class=\"f7 b0\">" + std::string(79, ' ') +
                         "</span>\n";
  for (int row = 3; row <= 25; ++row) expected += "<span class=\"f7 b0\">" + blank80 + "</span>\n";
  EXPECT_EQ(Block(page), expected);

  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n")) << page;
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'\">"),
            std::string::npos);
  EXPECT_TRUE(page.ends_with("</pre>\n</body>\n</html>\n"));
}

TEST(DisplayWebPage, TheSixteenDosColoursBlinkingAndStill) {
  // Bits 0, 1 and 2 add blue, green and red at AA, and bit 3 adds 55 to each: 14 is AAAA00 +
  // 555555 = FFFF55. Colour 6 is the exception, a brown with its green at 55.
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const std::string page = PageOf("");
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(DosColour(colour), expected[colour]) << colour;
    char css[40];
    std::snprintf(css, sizeof css, ".f%d{color:#%06X}", colour, static_cast<unsigned>(expected[colour]));
    EXPECT_NE(page.find(css), std::string::npos) << css;
    // An attribute has three bits for the background, its top bit being blink, so no background
    // goes above 7.
    if (colour < 8) {
      std::snprintf(css, sizeof css, ".b%d{background:#%06X}", colour, static_cast<unsigned>(expected[colour]));
      EXPECT_NE(page.find(css), std::string::npos) << css;
    }
  }
  // step-end holds a value until the next keyframe: the text shows for the first half of the 0.457
  // s and is transparent for the second, while the background stays.
  EXPECT_NE(page.find(".k{animation:blink 0.457s step-end infinite}"), std::string::npos);
  EXPECT_NE(page.find("@keyframes blink{50%{color:transparent}}"), std::string::npos);
  EXPECT_NE(page.find("@media (prefers-reduced-motion:reduce){.k{animation:none}}"), std::string::npos);
}

TEST(DisplayWebPage, EveryCodeIsItsGlyphAndNothingIsMarkup) {
  std::string display;
  for (int code = 0; code < 256; ++code) {
    // Ctrl-Z (26) would end the display, ESC (27) could open a sequence and LF (10) would break
    // the row; CR (13) marks for the loop below where the run of codes ends.
    if (code != 26 && code != 27 && code != 13 && code != 10) display.push_back(static_cast<char>(code));
  }
  display += "\r\n<script>alert(1)</script> </pre><img src=x onerror=alert(1)> &amp; \"q\" 'a'";
  display += "\r\n" + kEsc + "[1;31m<b>" + kEsc + "]8;;http://x\a" + kEsc + "[K\x1b";
  const std::string page = PageOf(display, "<script>alert(\"t\")</script> & \x01");

  EXPECT_NE(page.find("<title>&lt;script&gt;alert(&quot;t&quot;)&lt;/script&gt; &amp; ☺</title>"),
            std::string::npos);
  const std::string text = BlockText(page);
  ExpectNoMarkup(text, "block");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);

  // 252 codes, 80 to a row, then the text that looks like markup.
  std::string expected;
  int column = 0;
  for (char c : display.substr(0, display.find('\r'))) {
    expected += Cp437ToUtf8(static_cast<std::uint8_t>(c));
    if (++column % 80 == 0) expected += "\n";
  }
  // The 252 codes fill three rows and 12 columns of the fourth, leaving 80 - 12 = 68 blanks.
  expected += std::string(80 - column % 80, ' ') + "\n";
  expected += "<script>alert(1)</script> </pre><img src=x onerror=alert(1)> &amp; \"q\" 'a'";
  const std::string shown = Unescaped(text);
  EXPECT_TRUE(shown.starts_with(expected)) << shown.substr(0, 800);
  EXPECT_NE(shown.find("\n<b>←]8;;http://x•←"), std::string::npos) << shown;
}

TEST(DisplayWebPage, RandomBytesNeverBecomeMarkup) {
  std::mt19937 random(20241225);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 3000);
  for (int round = 0; round < 200; ++round) {
    std::string display;
    std::string title;
    const int size = length(random);
    for (int i = 0; i < size; ++i) {
      // Bytes that open sequences and markup are made likely.
      static const char kLikely[] = "\x1b[;0123456789mJHK<>&\"'\r\n";
      // 96 of 256 picks, three in eight, take one of the 24 likely bytes, each equally often since
      // 96 is 4 * 24; sizeof minus 1 leaves out the closing NUL.
      const int pick = byte(random);
      display.push_back(pick < 96 ? kLikely[pick % (sizeof kLikely - 1)] : static_cast<char>(byte(random)));
    }
    for (int i = 0; i < 40; ++i) title.push_back(static_cast<char>(byte(random)));
    const std::string page = PageOf(display, title);
    ExpectNoMarkup(BlockText(page), "round " + std::to_string(round));
    const std::size_t titleStart = page.find("<title>") + 7;
    ExpectNoMarkup(page.substr(titleStart, page.find("</title>") - titleStart), "title");
    // The first and the last match coincide, so neither the display nor the title has opened a
    // second block.
    ASSERT_EQ(page.find("<pre>"), page.rfind("<pre>"));
  }
}
