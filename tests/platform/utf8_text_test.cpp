#include "platform/text/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Check, WholeTextsInPiecesOfEverySize) {
  const struct {
    const char* name;
    std::string bytes;
    bool complete;
    bool beyondAscii;
  } cases[] = {
      {"plain ASCII", "news of the week\r\n", true, false},
      {"empty", "", true, false},
      {"accents", "caf\xC3\xA9 \xC3\x9F", true, true},
      {"box drawing", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", true, true},
      {"four bytes", "\xF0\x9F\x98\x80", true, true},
      {"byte-order mark", "\xEF\xBB\xBFhi", true, true},
      {"code page 437 box", "\xC9\xCD\xBB", false, true},
      {"code page 437 accent then ASCII", "caf\x82 ok", false, true},
      {"lone continuation", "a\x80", false, true},
      {"overlong slash", "\xC0\xAF", false, true},
      {"overlong three bytes", "\xE0\x80\xAF", false, true},
      {"surrogate", "\xED\xA0\x80", false, true},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, true},
      {"cut off at the end", "ok \xE2\x95", false, true},
      {"lead without continuation", "\xC3 x", false, true},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{64}}) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
      Utf8Check check;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece)
        check.feed(std::string_view(c.bytes).substr(at, piece));
      EXPECT_EQ(check.complete(), c.complete);
      if (c.complete) {
        EXPECT_EQ(check.sawNonAscii(), c.beyondAscii);
      }
    }
    EXPECT_EQ(IsUtf8BeyondAscii(c.bytes), c.complete && c.beyondAscii) << c.name;
  }
}

TEST(Utf8Check, StaysInvalidOnceInvalid) {
  Utf8Check check;
  EXPECT_FALSE(check.feed("\xFF"));
  EXPECT_FALSE(check.feed("plain"));
  EXPECT_FALSE(check.complete());
}

TEST(Utf8ToCp437, CharactersBecomeTheirCodes) {
  const struct {
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"caf\xC3\xA9", "caf\x82"},  // é
      {"Stra\xC3\x9F"
       "e",
       "Stra\xE1"
       "e"},                                                                     // ß is 225, not beta
      {"\xC2\xBD \xC2\xB1 \xC2\xB0 \xC2\xB5", "\xAB \xF1 \xF8 \xE6"},            // ½ ± ° µ
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB"},                  // ╔═╗
      {"\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88", "\xB0\xB1\xB2\xDB"},  // shades, block
      {"\xC2\xA0", "\xFF"},                                                      // no-break space
      {"\xE2\x82\xAC 5", "? 5"},                                                 // € has no code
      {"a\xE2\x80\x93"
       "b",
       "a?b"},                    // en dash
      {"\xF0\x9F\x98\x80", "?"},  // emoji, one mark
      // Glyphs that live at control codes would act as controls.
      {"\xE2\x86\x90\xE2\x99\xAA\xE2\x97\x8B\xE2\x86\x92\xE2\x8C\x82\xE2\x98\xBA", "??????"},
      {"tab\tand\x1b[1m", "tab\tand\x1b[1m"},  // ASCII as it is
      {"bad \xC3 byte", "bad \xC3 byte"},      // not a sequence: kept
  };
  for (const auto& c : cases) {
    std::string out;
    AppendUtf8AsCp437(c.utf8, out);
    EXPECT_EQ(out, c.cp437) << c.utf8;
  }
}

TEST(Utf8ToCp437, ScreenTextsDecodeOnlyValidUtf8) {
  EXPECT_EQ(TextForCp437Screen("/home/s\xC3\xA9"
                               "b/news.txt"),
            "/home/s\x82"
            "b/news.txt");
  EXPECT_EQ(TextForCp437Screen("NEWS\x82.TXT"), "NEWS\x82.TXT");
  EXPECT_EQ(TextForCp437Screen("plain"), "plain");
  EXPECT_TRUE(StartsWithByteOrderMark("\xEF\xBB\xBFx"));
  EXPECT_FALSE(StartsWithByteOrderMark("\xEF\xBB"));
}

}  // namespace
