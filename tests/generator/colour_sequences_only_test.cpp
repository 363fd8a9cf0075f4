// The colours of PLCOLOR.SET and the fields of a style file reach a display
// with their colour sequences only: no other sequence a downloaded style or
// a shared settings file holds reaches a caller's terminal.

#include "generator/colour_sequences_only.h"

#include <gtest/gtest.h>

#include <string>

TEST(ColourSequencesOnly, OnlyColourSequencesStayEveryOtherByteAsItIs) {
  const std::string colour = "\x1b[0;1;36;40m";
  const struct {
    const char* name;
    std::string field;
    std::string kept;
  } cases[] = {
      {"plain characters", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
      {"colours between characters", colour + "\xC9" + colour + "\xCD", colour + "\xC9" + colour + "\xCD"},
      {"an empty colour", "\x1b[m", "\x1b[m"},
      {"a clipboard write ended by BEL", colour + "\x1b]52;c;ZWNobyBwd25lZA==\x07\xCD", colour + "\xCD"},
      {"a clipboard write ended by ESC \\", "\x1b]52;c;eA==\x1b\\" + colour, colour},
      {"a clear screen", "\x1b[2J" + colour, colour},
      {"a cursor move and a private mode", "\x1b[1;1H\x1b[?1049h\xCD", "\xCD"},
      {"a reset of the terminal",
       "\x1b"
       "c\xCD",
       "\xCD"},
      {"a device control string",
       "\x1b"
       "P+q544e\x1b\\\xCD",
       "\xCD"},
      {"a colour with a private parameter", "\x1b[?1;31m\xCD", "\xCD"},
      {"a string left open takes the rest", "\xCD\x1b]0;title \xCD\xCD", "\xCD"},
      {"a sequence left open at the end", "\xCD\x1b[1;3", "\xCD"},
      {"a lone escape at the end", "\xCD\x1b", "\xCD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string field = c.field;
    EXPECT_EQ(KeepColourSequencesOnly(field), c.kept != c.field);
    EXPECT_EQ(field, c.kept);
  }
}
