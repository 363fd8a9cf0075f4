#pragma once
// Code page 437 glyphs in the character encoding of the user's terminal, for
// output that is not drawn through curses (text written to a pipe or a
// terminal's scrolling lines).

#include <array>
#include <string>

// The character encoding of the locale the environment selects (LC_ALL,
// LC_CTYPE, LANG), as the C library names it: "UTF-8", "ISO-8859-1",
// "ANSI_X3.4-1968" for plain ASCII. Sets the program's LC_CTYPE from the
// environment.
std::string LocaleCodeset();

// The bytes that show the glyph of every code page 437 code in `codeset`:
// UTF-8 straight from the glyph table; any other encoding through iconv,
// where a glyph the encoding lacks becomes the nearest ASCII sign (box
// lines as "-", "|" and "+"), and so does a glyph the encoding puts on a
// byte of 0x80-0x9F, where a terminal may read a C1 control. Every entry is
// at least one byte and none is a control character.
std::array<std::string, 256> Cp437GlyphsIn(const std::string& codeset);
