#include "platform/text/printable_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

TEST(PrintableName, ControlBytesAreShownAndPathsStayReadable) {
  const struct {
    const char* name;
    std::string given;
    std::string shown;
  } cases[] = {
      {"plain path", "OUT/BULL.ANS", "OUT/BULL.ANS"},
      {"DOS path", "C:\\WC30\\BULL\\BULL#.BBS", "C:\\WC30\\BULL\\BULL#.BBS"},
      {"UTF-8",
       "s\xC3\xA9"
       "b/\xE2\x95\x94.ANS",
       "s\xC3\xA9"
       "b/\xE2\x95\x94.ANS"},
      {"title and clear screen", "\x1b]0;PWNED\x07\x1b[2J/nowhere/X.ANS",
       "\\x1b]0;PWNED\\x07\\x1b[2J/nowhere/X.ANS"},
      {"line ends and tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"DEL and NUL", std::string("a\x7f", 2) + std::string(1, '\0'), "a\\x7f\\x00"},
      {"code page 437 bytes",
       "\xC9\xCD"
       "A.ANS",
       "\\xc9\\xcdA.ANS"},
      {"C1 control as UTF-8 (CSI)",
       "a\xC2\x9B"
       "2J",
       "a\\xc2\\x9b2J"},
      {"character after the C1 range", "\xC2\xA0", "\xC2\xA0"},
      // A backslash that could start an escape is doubled; no other is.
      {"backslash before n, t, x", "C:\\news\\text\\xfer", "C:\\\\news\\\\text\\\\xfer"},
      {"two backslashes", "\\\\server\\share", "\\\\\\server\\share"},
      {"backslash before an escaped byte", "a\\\x1b", "a\\\\\\x1b"},
      {"backslash at the end", "OUT\\", "OUT\\"},
      {"written like an escape", "a\\x1b", "a\\\\x1b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintableName(c.given), c.shown);
  }
}

// How a reader takes a shown name back: "\\" one backslash, "\n", "\r",
// "\t" and "\xNN" their bytes, any other backslash itself.
std::string ReadBack(const std::string& shown) {
  std::string name;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const char next = at + 1 < shown.size() ? shown[at + 1] : '\0';
    if (shown[at] != '\\' || next == '\0') {
      name += shown[at];
    } else if (next == '\\' || next == 'n' || next == 'r' || next == 't') {
      name += next == '\\' ? '\\' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\t';
      ++at;
    } else if (next == 'x' && at + 3 < shown.size()) {
      name += static_cast<char>(std::strtol(shown.substr(at + 2, 2).c_str(), nullptr, 16));
      at += 3;
    } else {
      name += '\\';
    }
  }
  return name;
}

TEST(PrintableName, EveryShownNameStandsForOneName) {
  // Names made of the bytes that matter: backslashes, escape letters, hex
  // digits, controls, UTF-8 and its pieces.
  const std::string alphabet = std::string("\\nrtx1bA\x1b\n\t\x7f\xC2\x9B\xC3\xA9\xE2\x95", 18) + '\0';
  std::mt19937 random(20);
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    const int length = static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
    const std::string shown = PrintableName(name);
    ASSERT_EQ(ReadBack(shown), name) << "shown as " << shown;
    for (unsigned char c : shown) ASSERT_TRUE(c >= 32 && c != 127) << "shown as " << shown;
  }
}

}  // namespace
