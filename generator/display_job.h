#pragma once
// Everything one generation is made from, as plain values, and what it
// leaves for the next generation of the same run. A job is made from what
// the operator asked (display_request.h); the engine reads nothing else:
// no current folder, no settings file, no program-wide state.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "generator/code_formats.h"
#include "generator/display_composition.h"
#include "generator/display_files.h"
#include "generator/external_styles.h"
#include "generator/sauce_record.h"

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

// How a display looks: the texts and colour sequences its rows are made
// of, already in their display form.
struct DisplayLook {
  // The BBS name of the title lines, centred in 45 columns for a new
  // display (CentreBbsName). The caller keeps it as the run's BBS name.
  std::string bbsName;
  std::string banner;  // ComposeBanner with the decoration of the style's kind
  std::string footer;  // ComposeFooter; empty or one blank: no footer row
  // Complete colour sequences (ESC "[" ... "m"), possibly empty.
  std::string nameColour;
  std::string bannerColour;
  std::string bulletinColour;  // an external style's text colour after one is read
  std::string footerColour;
  std::string frameColour;
};

// A settings or style file whose colour sequences held other escape
// sequences, left out of the display (colour_sequences_only.h): the file's
// host path and the first line that held one.
struct LeftOutSequences {
  std::string file;
  long line = 0;
};

struct DisplayJob {
  DisplayLook look;
  // Host paths, absolute: the bulletin text and the three display files (an
  // external style writes the ANSI file only; an empty path fails as a
  // file that cannot be created).
  std::string bulletinPath;
  DisplayPaths paths;
  // Where each variant goes; the path of one that goes to standard output
  // or nowhere is not looked at.
  DisplayVariants variants;
  // Host paths, absolute, that no display file may be written over: the
  // settings files, the style files of the list and the one in use.
  std::vector<std::string> keptPaths;
  // The program's own folder (where its settings live), absolute: the
  // display files are committed through a journal there, which the next
  // start reads should the generation be cut off.
  std::string journalFolder;
  DisplayStyle style;
  WriteMode mode = WriteMode::New;
  // For a new display: None writes no title rows; any other choice writes
  // the title lines of `state` (made already for the frame chosen).
  TitleChoice title = TitleChoice::Kept;
  RunState state;
  CodeFormats codes = CodeFormats::All();  // the colour codes read in the text (board_codes.h)
  // The codes of the board variant (board_code_writer.h): CtrlA, Pipe or
  // PcBoard.
  CodeFormat boardCodes = CodeFormat::CtrlA;
  bool wrap = false;                       // long lines wrapped at blanks instead of cut
  // When set: a SAUCE record with these fields at the end of the ANSI file
  // (sauce_record.h).
  std::optional<SauceFields> sauce;
  // Told to the observer before the first row is written.
  std::vector<LeftOutSequences> sequencesLeftOut;
};

struct GenerationResult {
  RunState state;  // the Comp. Paper phase carried on
};
