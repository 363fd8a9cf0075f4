#include "generator/internal_styles.h"

#include <algorithm>
#include <array>

#include "generator/display_composition.h"
#include "generator/display_job.h"
#include "generator/display_sequences.h"
#include "generator/generation_observer.h"
#include "platform/process/failure.h"

namespace {

// Code page 437 character `code` repeated `count` times.
std::string Cp(int code, std::size_t count = 1) { return std::string(count, static_cast<char>(code)); }

const std::string& R = kResetSequence;

// What every style's rows are made of: the files, the write mode, the
// colour sequences of the settings (banner A, bulletin X, frame F, name N),
// the run state the display carries on and the caller's observer.
struct StyleRun {
  DisplayFiles& files;
  WriteMode mode;
  std::string A;
  std::string X;
  std::string F;
  std::string N;
  RunState& state;
  GenerationObserver& observer;
  std::size_t width;  // of the text column
  long lines = 0;

  bool added() const { return mode == WriteMode::Added; }

  // Runs `textRow` for every row of the bulletin text; the row layouts
  // fit it to the style's width.
  template <typename TextRow>
  void eachLine(TextRow textRow) {
    lines += files.EachTextRow(width, observer, textRow);
  }
};

void Block(StyleRun& run) {
  run.files.Text(kRuleLine);
  const TextRowLayout plain("", run.width, "");
  const TextRowLayout ansi((run.added() ? R : std::string()) + run.X, run.width, R);
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(plain, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(plain, line);
  });
  if (run.added()) run.files.Text(kRuleLine);
}

void CompPaper(StyleRun& run) {
  const std::string top = Cp(218) + Cp(196, 3) + Cp(194) + Cp(196, 69) + Cp(194) + Cp(196, 3) + Cp(191);
  const std::string bottom = Cp(192) + Cp(196, 3) + Cp(193) + Cp(196, 69) + Cp(193) + Cp(196, 3) + Cp(217);
  const std::string hole = Cp(179) + " O " + Cp(179);
  const std::string plain = Cp(179) + "   " + Cp(179);
  const std::string paper = "\x1b[0;30;47m";  // black on grey
  run.files.Mono(top);
  run.files.Ansi((run.added() ? R : std::string()), run.F, top, R);
  run.files.Text(kRuleLine);
  int& phase = run.state.paperPhase;
  // Phase 1: the hole piece and the bulletin colour; phase 2: the plain
  // piece and black on grey.
  const TextRowLayout mono[2] = {{hole, run.width, hole}, {plain, run.width, plain}};
  const TextRowLayout ansi[2] = {{R + run.F + hole + run.X, run.width, run.F + hole + R},
                                 {R + run.F + plain + paper, run.width, run.F + plain + R}};
  const TextRowLayout text("|\\*/|", run.width, "|\\*/|");
  run.eachLine([&](const RowText& line) {
    if (phase == 0) phase = 1;
    const std::size_t form = phase == 1 ? 0 : 1;
    run.files.MonoText(mono[form], line);
    run.files.AnsiText(ansi[form], line);
    run.files.TextText(text, line);
    phase = phase + 1 > 2 ? 1 : phase + 1;
  });
  run.files.Mono(bottom);
  run.files.Ansi(R, run.F, bottom, (run.added() ? kGreyReset : R));
  run.files.Text(kRuleLine);
}

void Shadow(StyleRun& run) {
  const std::string top = Cp(201) + Cp(205, 76) + Cp(187);
  const std::string left = Cp(186);
  const std::string right = Cp(186) + Cp(176);
  const std::string bottom = Cp(200) + Cp(205, 76) + Cp(188) + Cp(176);
  const std::string shadow = Cp(176, 78);
  run.files.Mono(top);
  run.files.Ansi(R, run.F, top, R);
  run.files.Text(kRuleLine);
  const TextRowLayout mono(left, run.width, right);
  const TextRowLayout ansi(R + run.F + left + run.X, run.width, run.F + right + R);
  const TextRowLayout text("|", run.width, " |");
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(mono, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(text, line);
  });
  run.files.Mono(bottom);
  run.files.Mono(shadow);
  run.files.Ansi(R, run.F, bottom, R);
  run.files.Ansi(R, " ", run.F, shadow, R);
  run.files.Text(kRuleLine);
}

struct BoxPieces {
  std::string top;
  std::string bottom;
  std::string left;
  std::string right;
};

// Double, Single, Thick and Thick/Thin: one box around a blank-padded text.
void SimpleBox(StyleRun& run, const BoxPieces& box) {
  run.files.Mono(box.top);
  run.files.Ansi(run.F, box.top, R);
  run.files.Text(kRuleLine);
  const TextRowLayout mono(box.left + " ", run.width, " " + box.right);
  const TextRowLayout ansi(R + run.F + box.left + run.X + " ", run.width, " " + run.F + box.right + R);
  const TextRowLayout text("||", run.width, "||");
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(mono, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(text, line);
  });
  run.files.Mono(box.bottom);
  run.files.Ansi(run.F, box.bottom, R);
  run.files.Text(kRuleLine);
}

void DualFrame(StyleRun& run) {
  const std::string shade = Cp(176, 79);
  const std::string outerLeft = Cp(176) + Cp(177);
  const std::string outerRight = Cp(177) + Cp(176);
  const std::string innerTop = Cp(218) + Cp(196, 73) + Cp(191);
  const std::string innerBottom = Cp(192) + Cp(196, 73) + Cp(217);
  const std::string innerSide = Cp(179);
  const std::string bright = "\x1b[1;37;40m";  // bright white on black
  run.files.Mono(shade);
  run.files.Mono(outerLeft, innerTop, outerRight);
  run.files.Ansi(run.F, shade, R);
  run.files.Ansi(run.F, outerLeft, bright, innerTop, run.F, outerRight, R);
  run.files.Text(kRuleLine);
  const TextRowLayout mono(outerLeft + innerSide, run.width, innerSide + outerRight);
  const TextRowLayout ansi(run.F + outerLeft + bright + innerSide + run.X, run.width,
                           bright + innerSide + run.F + outerRight + R);
  const TextRowLayout text("|*|", run.width, "|*|");
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(mono, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(text, line);
  });
  run.files.Mono(outerLeft, innerBottom, outerRight);
  run.files.Mono(shade);
  run.files.Ansi(run.F, outerLeft, bright, innerBottom, run.F, outerRight, R);
  run.files.Ansi(run.F, shade, (run.added() ? run.F : std::string()), R);
  run.files.Text(kRuleLine);
}

void Herald(StyleRun& run) {
  const std::string top = Cp(218) + Cp(196) + Cp(194) + Cp(196, 73) + Cp(194) + Cp(196) + Cp(191);
  const std::string bottom = Cp(192) + Cp(196) + Cp(193) + Cp(196, 73) + Cp(193) + Cp(196) + Cp(217);
  const std::string oddMark = Cp(245) + Cp(15) + Cp(245);
  const std::string evenMark = Cp(244) + Cp(15) + Cp(244);
  run.files.Mono(top);
  run.files.Ansi(run.F, top, R);
  run.files.Text(kRuleLine);
  // The marks alternate from the first text row of this generation on.
  long row = 0;
  const TextRowLayout mono[2] = {{oddMark, run.width, oddMark}, {evenMark, run.width, evenMark}};
  const TextRowLayout ansi[2] = {{run.F + oddMark + run.X, run.width, run.F + oddMark + R},
                                 {run.F + evenMark + run.X, run.width, run.F + evenMark + R}};
  const TextRowLayout text("|*|", run.width, "|*|");
  run.eachLine([&](const RowText& line) {
    const std::size_t form = ++row % 2 == 1 ? 0 : 1;
    run.files.MonoText(mono[form], line);
    run.files.AnsiText(ansi[form], line);
    run.files.TextText(text, line);
  });
  run.files.Mono(bottom);
  run.files.Ansi(run.F, bottom, run.F, R);
  run.files.Text(kRuleLine);
}

void Roman(StyleRun& run) {
  const std::string top = Cp(219, 7) + Cp(223, 65) + Cp(219, 7);
  const std::string capital = Cp(223) + Cp(177, 5) + Cp(223);
  const std::string column = Cp(177, 5);
  const std::string bottom = Cp(223, 7) + " " + Cp(223, 63) + " " + Cp(223, 7);
  const std::string gap(65, ' ');
  run.files.Mono(top);
  run.files.Mono(capital, gap, capital);
  run.files.Ansi(run.F, top, R);
  run.files.Ansi(run.F, capital, run.X, gap, run.F, capital, R);
  run.files.Text(kRuleLine);
  const TextRowLayout mono(" " + column, run.width, column);
  const TextRowLayout ansi(R + " " + run.F + column + run.X, run.width, run.F + column + R);
  const TextRowLayout text("|\\**/|", run.width, "|\\**/|");
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(mono, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(text, line);
  });
  run.files.Mono(bottom);
  run.files.Ansi(run.F, bottom, run.F, R);
  run.files.Text(kRuleLine);
}

void CatStyle(StyleRun& run) {
  // Fixed colours: the configured frame and bulletin colours are not used.
  const std::string green = "\x1b[1;32;40m";
  const std::string cyan = "\x1b[1;36;40m";
  const std::string dark = "\x1b[1;30;40m";
  const std::string yellow = "\x1b[1;33;40m";
  const std::string bar = Cp(223, 79);
  run.files.Mono("");
  run.files.Ansi(green, bar, dark);
  run.files.Ansi(cyan, bar, dark);
  run.files.Text(run.added() ? std::string() : kRuleLine);
  const TextRowLayout plain("", run.width, "");
  const TextRowLayout ansi(yellow, run.width, R);
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(plain, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(plain, line);
  });
  run.files.Mono("");
  run.files.Ansi(cyan, bar, dark);
  run.files.Ansi(green, bar, dark);
  run.files.Text(kRuleLine);
}

void Triple(StyleRun& run) {
  const std::string outerTop = Cp(218) + Cp(196, 77) + Cp(191);
  const std::string outerBottom = Cp(192) + Cp(196, 77) + Cp(217);
  const std::string outerSide = Cp(179);
  const std::string middleTop = Cp(219) + Cp(223, 75) + Cp(219);
  const std::string middleBottom = Cp(219) + Cp(220, 75) + Cp(219);
  const std::string middleSide = Cp(219);
  const std::string innerTop = Cp(201) + Cp(205, 73) + Cp(187);
  const std::string innerBottom = Cp(200) + Cp(205, 73) + Cp(188);
  const std::string innerSide = Cp(186);
  const std::string& F = run.F;
  const std::string& N = run.N;
  // An added display wraps each frame row once more in its frame's colour.
  const auto outerOrInner = [&](const std::string& row) { return run.added() ? F + row + R : row; };
  const auto middle = [&](const std::string& row) { return run.added() ? N + row + R : row; };

  run.files.Mono("");
  run.files.Ansi(outerOrInner(F + outerTop + R));
  run.files.Ansi(middle(F + outerSide + N + middleTop + F + outerSide + R));
  run.files.Ansi(
      outerOrInner(F + outerSide + N + middleSide + F + innerTop + N + middleSide + F + outerSide + R));
  run.files.Text(kRuleLine);
  const TextRowLayout mono("", run.width, "");
  const TextRowLayout ansi(F + outerSide + N + middleSide + F + innerSide + run.X, run.width,
                           F + innerSide + N + middleSide + F + outerSide + R);
  const TextRowLayout text("|*|", run.width, "|*|");
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(mono, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(text, line);
  });
  run.files.Mono("");
  run.files.Ansi(
      outerOrInner(F + outerSide + N + middleSide + F + innerBottom + N + middleSide + F + outerSide + R));
  run.files.Ansi(middle(F + outerSide + N + middleBottom + F + outerSide + R));
  run.files.Ansi(outerOrInner(F + outerBottom + R));
  run.files.Text(kRuleLine);
}

void Jagged(StyleRun& run) {
  std::string zig;
  std::string zag;
  for (int i = 0; i < 39; ++i) {
    zig += "/\\";
    zag += "\\/";
  }
  zig += "/";
  zag += "\\";
  const std::string side = Cp(179);
  run.files.Mono(zig);
  run.files.Ansi(run.F, zig, R);
  run.files.Text(zig);
  const TextRowLayout mono(side, run.width, side);
  const TextRowLayout ansi(run.F + side + run.X, run.width, run.F + side + R);
  const TextRowLayout text("|", run.width, "|");
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(mono, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(text, line);
  });
  run.files.Mono(zag);
  run.files.Ansi(run.F, zag, R);
  run.files.Text(zag);
}

void Arrow(StyleRun& run) {
  const std::string bar = Cp(174) + Cp(196, 77) + Cp(175);
  run.files.Mono(bar);
  run.files.Ansi(run.F, bar, R);
  run.files.Text(kRuleLine);
  const TextRowLayout plain("", run.width, "");
  const TextRowLayout ansi(R + run.X, run.width, R);
  run.eachLine([&](const RowText& line) {
    run.files.MonoText(plain, line);
    run.files.AnsiText(ansi, line);
    run.files.TextText(plain, line);
  });
  run.files.Mono(bar);
  run.files.Ansi(run.F, bar, R);
  run.files.Text(kRuleLine);
}

void WriteStyleRows(int style, StyleRun& run) {
  switch (style) {
    case 1:
      Block(run);
      break;
    case 2:
      CompPaper(run);
      break;
    case 3:
      Shadow(run);
      break;
    case 4:
      SimpleBox(run, {Cp(201) + Cp(205, 77) + Cp(187), Cp(200) + Cp(205, 77) + Cp(188), Cp(186), Cp(186)});
      break;
    case 5:
      SimpleBox(run, {Cp(218) + Cp(196, 77) + Cp(191), Cp(192) + Cp(196, 77) + Cp(217), Cp(179), Cp(179)});
      break;
    case 6:
      SimpleBox(run, {Cp(219) + Cp(223, 77) + Cp(219), Cp(219) + Cp(220, 77) + Cp(219), Cp(219), Cp(219)});
      break;
    case 7:
      SimpleBox(run, {Cp(219, 79), Cp(219, 79), Cp(221), Cp(222)});
      break;
    case 8:
      DualFrame(run);
      break;
    case 9:
      Herald(run);
      break;
    case 10:
      Roman(run);
      break;
    case 11:
      CatStyle(run);
      break;
    case 12:
      Triple(run);
      break;
    case 13:
      Jagged(run);
      break;
    default:
      Arrow(run);
      break;
  }
}

// Opens the files, writes every row of the display and closes. Returns the
// number of text lines.
long WriteWholeDisplay(int style, const DisplayJob& job, RunState& state, GenerationObserver& observer,
                       GenerationFinds& finds) {
  const DisplayLook& look = job.look;
  DisplayFiles files(job, job.variants, observer, finds);
  StyleRun run{files,           job.mode, look.bannerColour, look.bulletinColour,          look.frameColour,
               look.nameColour, state,    observer,          InternalStyleTextWidth(style)};
  const TitleLines& title = state.titleLines;

  if (run.added()) {
    files.Mono("");
    files.Ansi("");
    if (style == 1) {
      // An added Block display repeats the title lines of the last new
      // display that had a title frame (empty ones before any).
      for (const std::string* line : {&title.top, &title.middle, &title.bottom}) {
        files.Mono(*line);
        files.Ansi(run.N, *line, R);
      }
      files.Mono("");
      files.Ansi("");
    }
  } else {
    files.Ansi(kClearScreen);
    if (job.title != TitleChoice::None) {
      for (const std::string* line : {&title.top, &title.middle, &title.bottom}) {
        files.Mono(*line);
        files.Ansi(run.N, *line, kResetSequence);
      }
    }
  }
  files.Mono(look.banner);
  files.Ansi(run.A, look.banner, R);

  WriteStyleRows(style, run);

  if (HasFooter(look.footer)) {
    files.Mono(look.footer);
    files.Ansi(look.footerColour, look.footer, kGreyReset);
  }
  files.Text(kRuleLine);
  files.Close();
  return run.lines;
}

}  // namespace

namespace {

struct StyleName {
  const char* name;
  std::size_t textWidth;
};

// Each style's name and the width of its text column, which its rows are
// laid out for and its list label shows.
constexpr std::array<StyleName, kInternalStyleCount> kStyles = {{
    {"Block", 79},
    {"Comp. Paper", 69},
    {"Shadow", 76},
    {"Double", 75},
    {"Single", 75},
    {"Thick", 75},
    {"Thick/Thin", 75},
    {"Dual Frame", 73},
    {"Herald", 73},
    {"Roman", 67},
    {"CatStyle", 79},
    {"Triple", 73},
    {"Jagged", 77},
    {"Arrow", 79},
}};

const StyleName& StyleOf(int style) {
  if (style < 1 || style > kInternalStyleCount) {
    throw Failure(kIllegalFunctionCall, "no internal style " + std::to_string(style));
  }
  return kStyles[static_cast<std::size_t>(style - 1)];
}

}  // namespace

const std::string& InternalStyleLabel(int style) {
  // The name in 12 columns, "-" and the width: "Comp. Paper -69".
  static const std::array<std::string, kInternalStyleCount> labels = [] {
    std::array<std::string, kInternalStyleCount> made;
    for (std::size_t i = 0; i < made.size(); ++i) {
      std::string label = kStyles[i].name;
      label.resize(12, ' ');
      made[i] = label + "-" + std::to_string(kStyles[i].textWidth);
    }
    return made;
  }();
  StyleOf(style);
  return labels[static_cast<std::size_t>(style - 1)];
}

std::size_t InternalStyleTextWidth(int style) { return StyleOf(style).textWidth; }

long WriteInternalDisplay(int style, const DisplayJob& job, RunState& state, GenerationObserver& observer,
                          GenerationFinds& finds) {
  StyleOf(style);
  // A display that fails leaves no rows behind, so the Comp. Paper
  // alternation must go on from the last display that was put in place.
  const int phaseBefore = state.paperPhase;
  try {
    return WriteWholeDisplay(style, job, state, observer, finds);
  } catch (...) {
    state.paperPhase = phaseBefore;
    throw;
  }
}
