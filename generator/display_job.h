#pragma once
// Everything one generation is made from, as plain values, and what it
// leaves for the next generation of the same run.

#include <optional>
#include <string>
#include <variant>

#include "generator/code_formats.h"
#include "generator/display_composition.h"
#include "generator/display_files.h"
#include "generator/external_styles.h"
#include "platform/system/clock.h"
#include "settings/settings.h"

// One of the fourteen built-in styles, 1 (Block) .. 14 (Arrow).
struct InternalStyle {
  int number = 1;
};
// A built-in style, or an external style already read from its NAME.STY.
using DisplayStyle = std::variant<InternalStyle, ExternalStyle>;

// The title box of a new display: 1 Flare, 2 Single, 3 Double, 4 Thick,
// 5 Shade, 6 Arrowhead make the title lines afresh from the centred BBS
// name; None writes no title rows and keeps the lines; Kept writes the
// lines of the run state as they stand.
enum class TitleChoice { Kept = 0, Flare, Single, Double, Thick, Shade, Arrowhead, None };

// What outlives one generation within a run: the title lines of the last
// new display with a title frame (an added Block display repeats them) and
// the Comp. Paper phase (0 at program start, then 1 or 2), which an added
// display carries on.
struct RunState {
  TitleLines titleLines;
  int paperPhase = 0;
};

struct DisplayJob {
  // The settings in force: colours, BBS name, and the banner and footer
  // already composed (ComposeBanner with the style's decoration,
  // ComposeFooter). The display paths of the settings are not used.
  Settings settings;
  std::string bulletinPath;  // as the operator typed it
  DisplayPaths paths;        // an external style writes the ANSI file only
  DisplayStyle style;
  WriteMode mode = WriteMode::New;
  TitleChoice title = TitleChoice::Kept;  // for a new display
  RunState state;
  CodeFormats codes = CodeFormats::All();  // the colour codes read in the text (board_codes.h)
  bool wrap = false;                       // long lines wrapped at blanks instead of cut
  // With a date (the caller's today): a SAUCE record at the end of the ANSI
  // file (sauce_writer.h), made from the BBS and sysop names.
  std::optional<CalendarDate> sauceDate;
};

struct GenerationResult {
  RunState state;
  // The settings as the generation leaves them in memory: the BBS name
  // centred by a new display, the bulletin colour replaced by an external
  // style's text colour. A caller that keeps one settings record for the
  // run takes these back.
  Settings settings;
};
