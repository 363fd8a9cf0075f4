// The terminal text of a display (TerminalView) at every vector level, fed
// in pieces that each end where readable memory ends.

#include "viewer/terminal_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/text/vector_instructions.h"
#include "support/guarded_bytes.h"
#include "viewer/terminal_stretches.h"

namespace {

const std::string kEsc = "\x1b";

// Rows of a framed display, with every kind of byte a stretch decides on
// somewhere: recent and new colours, cursor moves, a sequence too long for
// a stretch's look, a dropped one, a cleared screen, frame characters,
// control codes, DEL, CR LF, bare LF, lone CR and CR before CR LF.
// `art` leaves out the plain text: nearly every byte is then a glyph, whose
// copy behind it reads the most.
std::string MixedRows(bool art) {
  std::vector<std::string> pieces = {
      kEsc + "[1;37;44m",
      "\xBA",
      kEsc + "[0;30;40m",
      "\r\n",
      "\n",
      "\r",
      "\r\r\n",
      kEsc + "[12C",
      kEsc + "[" + std::to_string(1234567890) + ";1234m",
      kEsc + "[2J",
      kEsc + "[?25l",
      kEsc + "x",
      "\x7f",
      "\x01\x02\x1f",
      "\xCD\xCD\xCD\xCD",
      "\xFF\x80",
      kEsc + "[",
      kEsc + "[3",
      "\xB0\xB1\xB2\xDB\xDF",
  };
  if (!art) pieces.push_back("Plain text of the bulletin ");
  std::string display;
  unsigned roll = 7;
  while (display.size() < 3000) {
    roll = roll * 1103515245u + 12345u;
    display += pieces[(roll >> 8) % pieces.size()];
  }
  return display;
}

std::string Viewed(const std::string& display, const std::array<std::string, 256>& glyphs,
                   std::size_t piece) {
  TerminalView view(glyphs);
  for (std::size_t at = 0; at < display.size(); at += piece) {
    const GuardedBytes bytes(std::string_view(display).substr(at, piece));
    view.feed(bytes.view());
  }
  view.finish();
  return std::string(view.output());
}

TEST(TerminalView, EveryLevelReadsNothingPastAPieceThatEndsAtAPage) {
  std::array<std::string, 256> utf8;
  std::array<std::string, 256> oneByte;
  for (int code = 0; code < 256; ++code) {
    utf8[code] = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    oneByte[code] = code >= 32 && code < 127 ? std::string(1, static_cast<char>(code)) : "?";
  }
  for (const bool art : {false, true}) {
    const std::string display = MixedRows(art);
    for (const auto* glyphs : {&utf8, &oneByte}) {
      std::string expected;
      {
        VectorLevelOverride level(VectorLevel::Scalar);
        expected = Viewed(display, *glyphs, 1);
      }
      for (const VectorLevel vector : {VectorLevel::Scalar, VectorLevel::Sse2, VectorLevel::Avx2}) {
        if (!VectorLevelAvailable(vector)) continue;
        SCOPED_TRACE(VectorLevelName(vector));
        VectorLevelOverride level(vector);
        // Pieces from just below a stretch's look ahead to past two of its
        // blocks, so that a piece ends at every place of a block and of a
        // sequence; and the whole display at once.
        std::vector<std::size_t> sizes = {display.size()};
        for (std::size_t size = 60; size <= 132; ++size) sizes.push_back(size);
        for (const std::size_t size : sizes) {
          SCOPED_TRACE(::testing::Message() << "pieces of " << size);
          ASSERT_TRUE(Viewed(display, *glyphs, size) == expected);
        }
      }
    }
  }
}

TEST(TerminalView, AStretchOfEveryLengthReadsNothingPastItsCodes) {
  // Codes whose every byte is a glyph, or a line end or a recent sequence
  // now and then, so that the copy behind a glyph and the looks at a
  // sequence come at every place of the last blocks.
  std::array<PackedGlyph, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const std::string glyph = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    std::memcpy(table[code].bytes, glyph.data(), glyph.size());
    table[code].size = static_cast<std::uint8_t>(glyph.size());
  }
  display_scanning::RecentSequences recent;
  const std::string colour = kEsc + "[1;37;44m";
  recent.remember(colour);
  std::string glyphs;
  std::string lines;
  std::string sequences;
  for (int i = 0; i < 100; ++i) {
    glyphs += static_cast<char>(0xB0 + i % 40);
    lines += i % 7 == 6 ? "\r\n" : "\xDB";
    sequences += i % 11 == 10 ? colour : kEsc + "[" + std::to_string(i) + "C\xB1";
  }
  std::array<std::string, 256> utf8;
  for (int code = 0; code < 256; ++code) utf8[code] = Cp437ToUtf8(static_cast<std::uint8_t>(code));
  for (const VectorLevel vector : {VectorLevel::Scalar, VectorLevel::Sse2, VectorLevel::Avx2}) {
    if (!VectorLevelAvailable(vector)) continue;
    SCOPED_TRACE(VectorLevelName(vector));
    const StretchConverter stretch = StretchConverterFor(vector);
    for (const std::string* codes : {&glyphs, &lines, &sequences}) {
      std::string whole;
      {
        VectorLevelOverride level(VectorLevel::Scalar);
        whole = Viewed(*codes, utf8, 1);
      }
      for (std::size_t size = kStretchLookahead; size <= codes->size(); ++size) {
        SCOPED_TRACE(::testing::Message() << size << " codes");
        const GuardedBytes bytes(std::string_view(*codes).substr(0, size));
        std::vector<char> out(size * 3 + kGlyphRunSlack);
        const GlyphRun run = stretch(bytes.view().data(), size, out.data(), table.data(), recent);
        // It stops only once fewer than a look ahead's codes are left, at
        // the end of a block, and writes what the view shows of them.
        ASSERT_GT(run.taken + kStretchLookahead, size);
        ASSERT_LE(run.taken, size);
        ASSERT_EQ(std::string_view(out.data(), run.written), std::string_view(whole).substr(0, run.written));
      }
    }
  }
}

}  // namespace
