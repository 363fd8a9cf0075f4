#include "generator/internal_styles.h"

#include <gtest/gtest.h>

#include <optional>

#include "generator/display_composition.h"
#include "generator_fixture.h"
#include "row_notation.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kLongLine(90, 'L');

// The bulletin text of most tests: a short line, an empty line and one
// longer than every text column.
const std::string kBulletin = "Line one\r\n\r\n" + kLongLine + "\r\n";
const std::vector<std::string> kBulletinLines = {"Line one", "", kLongLine};

struct StyleRows {
  int style;
  std::size_t width;
  Pieces pieces;
  // Header rows after the banner row | text row (T) | closing rows.
  std::string monoHeader, monoText, monoClosing;
  std::string ansiHeader, ansiText, ansiClosing;
  std::string textHeader, textText, textClosing;
  // Rows that an added display writes differently (empty: the same).
  std::string addedAnsiHeader, addedAnsiText, addedAnsiClosing, addedTextHeader, addedTextClosing;
};

Pieces Common(Pieces pieces) {
  pieces["A"] = "<A>";
  pieces["X"] = "<X>";
  pieces["F"] = "<F>";
  pieces["N"] = "<N>";
  pieces["R"] = kEsc + "[0;30;40m";
  pieces["rule"] = std::string(79, '=');
  return pieces;
}

std::string Zig(const char* pair, const char* last) {
  std::string row;
  for (int i = 0; i < 39; ++i) row += pair;
  return row + last;
}

// The rows of the style descriptions, transcribed.
std::vector<StyleRows> StyleTable() {
  const Pieces none;
  std::vector<StyleRows> table;
  table.push_back(
      {1, 79, none, "", "T", "", "", "X, T, R", "", "rule", "T", "", "", "R, X, T, R", "", "", "rule"});
  table.push_back({3,
                   76,
                   {{"top", "\xC9" + std::string(76, '\xCD') + "\xBB"},
                    {"left", "\xBA"},
                    {"right", "\xBA\xB0"},
                    {"bottom", "\xC8" + std::string(76, '\xCD') + "\xBC\xB0"},
                    {"shadow", std::string(78, '\xB0')}},
                   "top",
                   "left, T, right",
                   "bottom; shadow",
                   "R, F, top, R",
                   "R, F, left, X, T, F, right, R",
                   "R, F, bottom, R; R, \" \", F, shadow, R",
                   "rule",
                   "\"|\", T, \" |\"",
                   "rule",
                   "",
                   "",
                   "",
                   "",
                   ""});
  const struct {
    int style;
    const char* top;
    const char* bottom;
    const char* left;
    const char* right;
  } boxes[] = {{4, "201, 205x77, 187", "200, 205x77, 188", "186", "186"},
               {5, "218, 196x77, 191", "192, 196x77, 217", "179", "179"},
               {6, "219, 223x77, 219", "219, 220x77, 219", "219", "219"},
               {7, "219x79", "219x79", "221", "222"}};
  for (const auto& box : boxes) {
    Pieces p{{"top", Row(box.top, none)},
             {"bottom", Row(box.bottom, none)},
             {"left", Row(box.left, none)},
             {"right", Row(box.right, none)}};
    table.push_back({box.style, 75, p, "top", "left, 32, T, 32, right", "bottom", "F, top, R",
                     "R, F, left, X, 32, T, 32, F, right, R", "F, bottom, R", "rule", "\"||\", T, \"||\"",
                     "rule", "", "", "", "", ""});
  }
  table.push_back({8,
                   73,
                   {{"shade", Row("176x79", none)},
                    {"oleft", Row("176, 177", none)},
                    {"oright", Row("177, 176", none)},
                    {"itop", Row("218, 196x73, 191", none)},
                    {"ibottom", Row("192, 196x73, 217", none)},
                    {"iside", Row("179", none)},
                    {"H", kEsc + "[1;37;40m"}},
                   "shade; oleft, itop, oright",
                   "oleft, iside, T, iside, oright",
                   "oleft, ibottom, oright; shade",
                   "F, shade, R; F, oleft, H, itop, F, oright, R",
                   "F, oleft, H, iside, X, T, H, iside, F, oright, R",
                   "F, oleft, H, ibottom, F, oright, R; F, shade, R",
                   "rule",
                   "\"|*|\", T, \"|*|\"",
                   "rule",
                   "",
                   "",
                   "F, oleft, H, ibottom, F, oright, R; F, shade, F, R",
                   "",
                   ""});
  table.push_back({10,
                   67,
                   {{"top", Row("219x7, 223x65, 219x7", none)},
                    {"capital", Row("223, 177x5, 223", none)},
                    {"column", Row("177x5", none)},
                    {"bottom", Row("223x7, 32, 223x63, 32, 223x7", none)}},
                   "top; capital, 32x65, capital",
                   "32, column, T, column",
                   "bottom",
                   "F, top, R; F, capital, X, 32x65, F, capital, R",
                   "R, \" \", F, column, X, T, F, column, R",
                   "F, bottom, F, R",
                   "rule",
                   "\"|\\**/|\", T, \"|\\**/|\"",
                   "rule",
                   "",
                   "",
                   "",
                   "",
                   ""});
  table.push_back({11,
                   79,
                   {{"green", kEsc + "[1;32;40m"},
                    {"cyan", kEsc + "[1;36;40m"},
                    {"dark", kEsc + "[1;30;40m"},
                    {"yellow", kEsc + "[1;33;40m"},
                    {"bar", Row("223x79", none)}},
                   "empty",
                   "T",
                   "empty",
                   "green, bar, dark; cyan, bar, dark",
                   "yellow, T, R",
                   "cyan, bar, dark; green, bar, dark",
                   "rule",
                   "T",
                   "rule",
                   "",
                   "",
                   "",
                   "empty",
                   ""});
  const Pieces triple{{"otop", Row("218, 196x77, 191", none)},
                      {"obottom", Row("192, 196x77, 217", none)},
                      {"oside", Row("179", none)},
                      {"mtop", Row("219, 223x75, 219", none)},
                      {"mbottom", Row("219, 220x75, 219", none)},
                      {"mside", Row("219", none)},
                      {"itop", Row("201, 205x73, 187", none)},
                      {"ibottom", Row("200, 205x73, 188", none)},
                      {"iside", Row("186", none)}};
  table.push_back(
      {12, 73, triple, "empty", "T", "empty",
       "F, otop, R; F, oside, N, mtop, F, oside, R; F, oside, N, mside, F, itop, N, mside, F, oside, R",
       "F, oside, N, mside, F, iside, X, T, F, iside, N, mside, F, oside, R",
       "F, oside, N, mside, F, ibottom, N, mside, F, oside, R; F, oside, N, mbottom, F, oside, R; F, "
       "obottom, R",
       "rule", "\"|*|\", T, \"|*|\"", "rule",
       "F, F, otop, R, R; N, F, oside, N, mtop, F, oside, R, R; "
       "F, F, oside, N, mside, F, itop, N, mside, F, oside, R, R",
       "",
       "F, F, oside, N, mside, F, ibottom, N, mside, F, oside, R, R; N, F, oside, N, mbottom, F, oside, R, "
       "R; "
       "F, F, obottom, R, R",
       "", ""});
  table.push_back({13,
                   77,
                   {{"zig", Zig("/\\", "/")}, {"zag", Zig("\\/", "\\")}, {"side", "\xB3"}},
                   "zig",
                   "side, T, side",
                   "zag",
                   "F, zig, R",
                   "F, side, X, T, F, side, R",
                   "F, zag, R",
                   "zig",
                   "\"|\", T, \"|\"",
                   "zag",
                   "",
                   "",
                   "",
                   "",
                   ""});
  table.push_back({14,
                   79,
                   {{"bar", Row("174, 196x77, 175", none)}},
                   "bar",
                   "T",
                   "bar",
                   "F, bar, R",
                   "R, X, T, R",
                   "F, bar, R",
                   "rule",
                   "T",
                   "rule",
                   "",
                   "",
                   "",
                   "",
                   ""});
  for (StyleRows& rows : table) rows.pieces = Common(rows.pieces);
  return table;
}

const std::string& Or(const std::string& added, const std::string& otherwise) {
  return added.empty() ? otherwise : added;
}

struct ExpectedDisplay {
  std::string mono, ansi, text;
};

// The three files of one display of `rows` for kBulletinLines with the
// look and title lines the display was made with.
ExpectedDisplay Expected(const DisplayLook& s, const RunState& state, const StyleRows& rows, WriteMode mode) {
  const bool added = mode == WriteMode::Added;
  const Pieces& p = rows.pieces;
  std::vector<std::string> mono, ansi, text;
  if (!added) {
    ansi.push_back(kEsc + "[2J");
    for (const std::string& line : {state.titleLines.top, state.titleLines.middle, state.titleLines.bottom}) {
      mono.push_back(line);
      ansi.push_back("<N>" + line + p.at("R"));
    }
  } else {
    mono.emplace_back();
    ansi.emplace_back();
    if (rows.style == 1) {
      for (const std::string& line :
           {state.titleLines.top, state.titleLines.middle, state.titleLines.bottom}) {
        mono.push_back(line);
        ansi.push_back("<N>" + line + p.at("R"));
      }
      mono.emplace_back();
      ansi.emplace_back();
    }
  }
  mono.push_back(s.banner);
  ansi.push_back("<A>" + s.banner + p.at("R"));
  const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
  };
  add(mono, Rows(rows.monoHeader, p));
  add(ansi, Rows(added ? Or(rows.addedAnsiHeader, rows.ansiHeader) : rows.ansiHeader, p));
  add(text, Rows(added ? Or(rows.addedTextHeader, rows.textHeader) : rows.textHeader, p));
  for (const std::string& line : kBulletinLines) {
    Pieces withText = p;
    withText["T"] = (line + std::string(rows.width, ' ')).substr(0, rows.width);
    mono.push_back(Row(rows.monoText, withText));
    ansi.push_back(Row(added ? Or(rows.addedAnsiText, rows.ansiText) : rows.ansiText, withText));
    text.push_back(Row(rows.textText, withText));
  }
  add(mono, Rows(rows.monoClosing, p));
  add(ansi, Rows(added ? Or(rows.addedAnsiClosing, rows.ansiClosing) : rows.ansiClosing, p));
  add(text, Rows(added ? Or(rows.addedTextClosing, rows.textClosing) : rows.textClosing, p));
  mono.push_back(s.footer);
  ansi.push_back("<O>" + s.footer + kEsc + "[0;37;40m");
  text.push_back(p.at("rule"));
  return {Lines(mono), Lines(ansi), Lines(text)};
}

class InternalStylesTest : public GeneratorTest {
 protected:
  void SetUp() override {
    dir.write("BULL.TXT", kBulletin);
    title = TitleChoice::Double;
  }
  void expectFiles(const ExpectedDisplay& expected, const std::string& before = std::string()) {
    EXPECT_EQ(mono(), before + expected.mono) << FirstDifference(before + expected.mono, mono());
    EXPECT_EQ(ansi(), before + expected.ansi) << FirstDifference(before + expected.ansi, ansi());
    EXPECT_EQ(text(), before + expected.text) << FirstDifference(before + expected.text, text());
  }
};

TEST_F(InternalStylesTest, NewDisplaysHoldTheRowsOfEachStyle) {
  for (const StyleRows& rows : StyleTable()) {
    SCOPED_TRACE(InternalStyleLabel(rows.style));
    WriteInternalDisplay(rows.style, WriteMode::New);
    expectFiles(Expected(look, state, rows, WriteMode::New));
  }
}

TEST_F(InternalStylesTest, AddedDisplaysAppendTheirRowsToWhatWasThere) {
  const std::string before = "OLD\r\n";
  for (const StyleRows& rows : StyleTable()) {
    SCOPED_TRACE(InternalStyleLabel(rows.style));
    for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"}) dir.write(name, before);
    WriteInternalDisplay(rows.style, WriteMode::Added);
    expectFiles(Expected(look, state, rows, WriteMode::Added), before);
  }
}

TEST_F(InternalStylesTest, EveryFrameAndTextRowIsSeventyNineColumnsWide) {
  // MONO rows of the boxed styles: frame rows and padded text rows alike.
  for (int style : {4, 5, 6, 7, 8, 13}) {
    SCOPED_TRACE(InternalStyleLabel(style));
    WriteInternalDisplay(style, WriteMode::New);
    const std::string bytes = mono();
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
      const std::size_t length = end - start;
      EXPECT_TRUE(length == 79 || length == 0) << "row of " << length;
      start = end + 2;
    }
  }
}

TEST_F(InternalStylesTest, RomanTextRowsAreSeventyEightAndShadowRowsShiftByOne) {
  dir.write("BULL.TXT", "x\r\n");
  WriteInternalDisplay(10, WriteMode::New);
  const std::string romanText =
      " " + std::string(5, '\xB1') + "x" + std::string(66, ' ') + std::string(5, '\xB1');
  EXPECT_EQ(romanText.size(), 78u);
  EXPECT_NE(mono().find("\r\n" + romanText + "\r\n"), std::string::npos);

  WriteInternalDisplay(3, WriteMode::New);
  const std::string shadow(78, '\xB0');
  EXPECT_NE(mono().find("\r\n" + shadow + "\r\n"), std::string::npos);
  EXPECT_NE(ansi().find("\r\n\x1b[0;30;40m <F>" + shadow + "\x1b[0;30;40m\r\n"), std::string::npos);
}

// Comp. Paper rows in phase 1 (hole, bulletin colour) or 2 (plain, grey).
std::string PaperRows(const std::vector<int>& phases, const std::string& t, bool ansiVariant) {
  const std::string r = "\x1b[0;30;40m";
  std::string rows;
  for (int phase : phases) {
    const std::string side = phase == 1 ? "\xB3 O \xB3" : "\xB3   \xB3";
    const std::string colour = phase == 1 ? "<X>" : "\x1b[0;30;47m";
    rows += ansiVariant ? r + "<F>" + side + colour + t + "<F>" + side + r : side + t + side;
    rows += "\r\n";
  }
  return rows;
}

TEST_F(InternalStylesTest, CompPaperAlternatesAcrossGenerationsOfTheRun) {
  dir.write("BULL.TXT", "a\r\nb\r\nc\r\n");
  const auto fitted = [](const char* line) { return FitLine(line, 69); };
  WriteInternalDisplay(2, WriteMode::New);
  const std::string top = "\xDA\xC4\xC4\xC4\xC2" + std::string(69, '\xC4') + "\xC2\xC4\xC4\xC4\xBF";
  const std::string mono1 = mono();
  const std::string expectedMonoRows = top + "\r\n" + PaperRows({1}, fitted("a"), false) +
                                       PaperRows({2}, fitted("b"), false) +
                                       PaperRows({1}, fitted("c"), false);
  EXPECT_NE(mono1.find(expectedMonoRows), std::string::npos);
  EXPECT_NE(ansi().find(PaperRows({1}, fitted("a"), true) + PaperRows({2}, fitted("b"), true) +
                        PaperRows({1}, fitted("c"), true)),
            std::string::npos);
  EXPECT_NE(text().find("|\\*/|" + fitted("b") + "|\\*/|\r\n"), std::string::npos);

  // The second generation continues with phase 2; its closing row ends grey.
  WriteInternalDisplay(2, WriteMode::Added);
  const std::string added = ansi();
  EXPECT_NE(added.find(PaperRows({2}, fitted("a"), true) + PaperRows({1}, fitted("b"), true) +
                       PaperRows({2}, fitted("c"), true)),
            std::string::npos);
  const std::string bottom = "\xC0\xC4\xC4\xC4\xC1" + std::string(69, '\xC4') + "\xC1\xC4\xC4\xC4\xD9";
  EXPECT_NE(added.find("\x1b[0;30;40m<F>" + bottom + "\x1b[0;37;40m\r\n"), std::string::npos);
  EXPECT_NE(added.find("\r\n\x1b[0;30;40m<F>" + top + "\x1b[0;30;40m\r\n"), std::string::npos);
  EXPECT_EQ(state.paperPhase, 1);
}

TEST_F(InternalStylesTest, HeraldMarksRestartInEveryGeneration) {
  dir.write("BULL.TXT", "1\r\n2\r\n3\r\n4\r\n");
  const std::string odd = "\xF5\x0F\xF5";
  const std::string even = "\xF4\x0F\xF4";
  std::string marks;
  for (const char* line : {"1", "2", "3", "4"}) {
    const std::string& mark = (line[0] - '0') % 2 == 1 ? odd : even;
    marks += mark + FitLine(line, 73) + mark + "\r\n";
  }
  WriteInternalDisplay(9, WriteMode::New);
  EXPECT_NE(mono().find(marks), std::string::npos);
  WriteInternalDisplay(9, WriteMode::Added);
  const std::string twice = mono();
  EXPECT_NE(twice.find(marks, twice.find(marks) + marks.size()), std::string::npos);
  // Title rows, banner, then the top row.
  const std::string top = "\xDA\xC4\xC2" + std::string(73, '\xC4') + "\xC2\xC4\xBF";
  EXPECT_EQ(twice.find(top), 4 * 81u);
}

TEST_F(InternalStylesTest, AddedBlockBeforeAnyNewDisplayWritesEmptyTitleLines) {
  state = RunState();
  title = TitleChoice::Kept;
  WriteInternalDisplay(1, WriteMode::Added);
  const std::string banner = look.banner;
  EXPECT_EQ(mono().substr(0, 10 + banner.size() + 2), "\r\n\r\n\r\n\r\n\r\n" + banner + "\r\n");
  const std::string r = "\x1b[0;30;40m";
  EXPECT_EQ(ansi().substr(0, 2 + 3 * (3 + r.size() + 2) + 2),
            "\r\n<N>" + r + "\r\n<N>" + r + "\r\n<N>" + r + "\r\n\r\n");
}

TEST_F(InternalStylesTest, CatStyleIgnoresTheConfiguredColours) {
  dir.write("BULL.TXT", "cat\r\n");
  WriteInternalDisplay(11, WriteMode::New);
  const std::string first = ansi();
  settings.frameColour.sequence = "<other frame>";
  settings.bulletinColour.sequence = "<other text>";
  WriteInternalDisplay(11, WriteMode::New);
  EXPECT_EQ(ansi(), first);
}

TEST_F(InternalStylesTest, NoneTitleFrameGoesFromClearScreenToBanner) {
  title = TitleChoice::None;
  WriteInternalDisplay(5, WriteMode::New);
  EXPECT_EQ(ansi().substr(0, 6 + 3 + 79 + 10), "\x1b[2J\r\n<A>" + look.banner + "\x1b[0;30;40m");
  EXPECT_EQ(mono().substr(0, 81), look.banner + "\r\n");
}

TEST_F(InternalStylesTest, EmptyFooterWritesOnlyTheFinalRuleLine) {
  for (const char* footer : {"", " "}) {
    settings.footer = footer;
    dir.write("BULL.TXT", "");
    WriteInternalDisplay(14, WriteMode::New);
    const std::string bar = "\xAE" + std::string(77, '\xC4') + "\xAF";
    EXPECT_EQ(text(),
              std::string(79, '=') + "\r\n" + std::string(79, '=') + "\r\n" + std::string(79, '=') + "\r\n");
    const std::string m = mono();
    EXPECT_EQ(m.substr(m.size() - 162), bar + "\r\n" + bar + "\r\n");  // header and closing bar, no text rows
  }
}

TEST_F(InternalStylesTest, DisplaysLargerThanTheWriteBuffersKeepEveryRow) {
  // Megabytes of rows: the files' buffers fill and are written many times
  // over, and each text row must still come out whole.
  std::string bulletin;
  std::string rows;
  for (int i = 0; i < 40000; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), '.');
    bulletin += line + "\r\n";
    rows += "\xB3 " + FitLine(line, 75) + " \xB3\r\n";
  }
  dir.write("BULL.TXT", bulletin);
  WriteInternalDisplay(5, WriteMode::New);
  const std::string bottom = "\xC0" + std::string(77, '\xC4') + "\xD9\r\n";
  const std::string expected = rows + bottom + look.footer + "\r\n";
  const std::string bytes = mono();
  ASSERT_GT(bytes.size(), expected.size());
  const std::string tail = bytes.substr(bytes.size() - expected.size());
  EXPECT_TRUE(tail == expected) << FirstDifference(expected, tail);
}

}  // namespace
