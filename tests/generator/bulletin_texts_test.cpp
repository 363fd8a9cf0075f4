// Bulletin texts as Linux sysops write them (UTF-8, tabs, colour codes)
// through the reader and into all three display files, in styles of three
// kinds: a box with a blank margin, a style without sides and an external
// style with a text colour of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/display_composition.h"
#include "generator/external_styles.h"
#include "generator/internal_styles.h"
#include "generator_fixture.h"

namespace {

const std::string kR = "\x1b[0;30;40m";
const std::string kX = "\x1b[1;33;40m";    // the bulletin colour
const std::string kF = "\x1b[1;37;42m";    // the frame colour
const std::string kC = "\x1b[0;1;36;40m";  // the external style's frame colour
const std::string kT = "\x1b[0;1;33;44m";  // the external style's text colour

// The rows of one style around a text column of `width`.
struct StyleRows {
  const char* name;
  std::size_t width;
  std::string monoBefore, monoAfter;  // empty name: no MONO file
  std::string ansiBefore, ansiAfter;
  std::string textBefore, textAfter;
  std::string textColour;  // what the style writes as its text colour
};

const std::vector<StyleRows>& Styles() {
  static const std::vector<StyleRows> styles = {
      {"Double", 75, "\xBA ", " \xBA", kR + kF + "\xBA" + kX + " ", " " + kF + "\xBA" + kR, "||", "||", kX},
      {"Arrow", 79, "", "", kR + kX, kR, "", "", kX},
      {"external", 77, "", "", kC + "\xBA" + kT, kC + "\xBA" + kR, "", "", kT},
  };
  return styles;
}

std::string Padded(const std::string& line, std::size_t width) {
  std::string padded = line.substr(0, width);
  return padded + std::string(width - padded.size(), ' ');
}

// The text rows of a display file: the rows that start as a text row does.
std::vector<std::string> TextRows(const std::string& file, const std::string& start) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    const std::string row = file.substr(at, end - at);
    if (row.rfind(start, 0) == 0) rows.push_back(row);
    at = end + 2;
  }
  return rows;
}

// The visible columns of an ANSI row: every byte but its colour sequences.
std::size_t VisibleColumns(const std::string& row) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < row.size(); ++at) {
    if (row[at] == '\x1b' && at + 1 < row.size() && row[at + 1] == '[') {
      const std::size_t m = row.find('m', at);
      if (m != std::string::npos && row.find_first_not_of("0123456789;", at + 2) == m) {
        at = m;
        continue;
      }
    }
    ++columns;
  }
  return columns;
}

class BulletinTexts : public GeneratorTest {
 protected:
  void SetUp() override {
    settings.bulletinColour.sequence = kX;
    settings.frameColour.sequence = kF;
    title = TitleChoice::Single;
    const std::string frame = kC + "\xC9" + std::string(77, '\xCD') + "\xBB";
    const std::string bottom = kC + "\xC8" + std::string(77, '\xCD') + "\xBC";
    dir.write("ONE.STY", "1\r\n\"" + frame + "\"\r\n\"" + kC + "\xBA\"\r\n\"" + kC + "\xBA\"\r\n\"" + bottom +
                             "\"\r\n\"" + kT + "\"\r\n");
  }

  void generateWith(const std::string& style) {
    for (const char* name : {"OUT.ANS", "OUT.MON", "OUT.TXT"}) std::filesystem::remove(dir.path() / name);
    const Settings saved = settings;
    if (style == "Double") WriteInternalDisplay(4, WriteMode::New);
    if (style == "Arrow") WriteInternalDisplay(14, WriteMode::New);
    if (style == "external") WriteExternalDisplay(styleFile("ONE"), WriteMode::New);
    settings = saved;
  }
};

TEST_F(BulletinTexts, ThroughTheReaderIntoEveryVariant) {
  const struct {
    const char* name;
    std::string bytes;  // the bulletin text, one line
    std::string plain;  // the line as MONO and TEXT show it, in code page 437
    std::string ansi;   // the line with its colour sequences; empty: none
  } cases[] = {
      {"UTF-8 accents, box drawing, a character without a code",
       "Caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x82\xAC 5 \xC2\xBD\r\n",
       "Caf\x82 \xC9\xCD\xBB ? 5 \xAB", ""},
      {"a byte-order mark",
       "\xEF\xBB\xBFStra\xC3\x9F"
       "e \xC2\xB1\xC2\xB0\r\n",
       "Stra\xE1"
       "e \xF1\xF8",
       ""},
      {"code page 437 that is not UTF-8", "\xC9\xCD\xBB caf\x82 \xB0\xB1\xB2\r\n",
       "\xC9\xCD\xBB caf\x82 \xB0\xB1\xB2", ""},
      {"tabs at several columns", "\tone\ttwo three\tfour\r\n", "        one     two three       four", ""},
      {"a tab past the text column", std::string(74, 'x') + "\tY\r\n", std::string(74, 'x') + "      Y", ""},
      {"a coloured word", "The \x1b[1;31mred\x1b[0m word\r\n", "The red word",
       "The \x1b[1;31mred\x1b[0m word"},
      {"colour and a tab", "\x1b[1;32m\tgreen\r\n", "        green", "\x1b[1;32m        green"},
      {"colour in UTF-8", "\x1b[1;36m\xE2\x94\x80\xE2\x94\x80 caf\xC3\xA9\r\n", "\xC4\xC4 caf\x82",
       "\x1b[1;36m\xC4\xC4 caf\x82"},
      {"a coloured line cut by its visible characters", "\x1b[5;31m" + std::string(100, 'z') + "\r\n",
       std::string(100, 'z'), "\x1b[5;31m" + std::string(100, 'z')},
  };
  for (const StyleRows& style : Styles()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(style.name) + ": " + c.name);
      dir.write("BULL.TXT", c.bytes);
      generateWith(style.name);
      const std::string fitted = Padded(c.plain, style.width);
      std::string ansiColumn = fitted;
      if (!c.ansi.empty()) {
        // The line's visible characters up to the width, its colours, then
        // the style's colours again for the padding.
        std::string kept;
        std::size_t visible = 0;
        for (std::size_t at = 0; at < c.ansi.size() && visible < style.width; ++at) {
          kept += c.ansi[at];
          if (c.ansi[at] == '\x1b') {
            const std::size_t m = c.ansi.find('m', at);
            kept += c.ansi.substr(at + 1, m - at);
            at = m;
          } else {
            ++visible;
          }
        }
        ansiColumn = kept + kR + style.textColour + std::string(style.width - visible, ' ');
      }
      const std::vector<std::string> ansiRows = TextRows(ansi(), style.ansiBefore);
      ASSERT_EQ(ansiRows.size(), 1u);
      EXPECT_EQ(ansiRows[0], style.ansiBefore + ansiColumn + style.ansiAfter)
          << FirstDifference(style.ansiBefore + ansiColumn + style.ansiAfter, ansiRows[0]);
      EXPECT_EQ(VisibleColumns(ansiRows[0]), 79u);
      if (std::string(style.name) == "external") {
        EXPECT_FALSE(dir.exists("OUT.MON"));
        continue;
      }
      // Nine characters of the text tell its rows from the banner and footer
      // rows, which begin with blanks.
      const std::vector<std::string> monoRows = TextRows(mono(), style.monoBefore + fitted.substr(0, 9));
      ASSERT_EQ(monoRows.size(), 1u);
      EXPECT_EQ(monoRows[0], style.monoBefore + fitted + style.monoAfter);
      const std::vector<std::string> textRows = TextRows(text(), style.textBefore + fitted.substr(0, 9));
      ASSERT_EQ(textRows.size(), 1u);
      EXPECT_EQ(textRows[0], style.textBefore + fitted + style.textAfter);
      EXPECT_EQ(mono().find('\x1b'), std::string::npos);
      EXPECT_EQ(text().find('\x1b'), std::string::npos);
    }
  }
}

}  // namespace
