#pragma once
// What the operator asks for one generation, and the one place that turns
// it into the engine's job. The Generate screens, `placardo generate`, the
// tests and the benchmarks all go through MakeDisplayJob, so that each rule
// of what a display is made of lives here once: the banner's decoration
// follows the kind of style, a new display centres the BBS name, a title
// frame makes the title lines, an external style's text colour becomes the
// bulletin colour, and relative paths are taken from the folder the run
// works in.

#include <optional>
#include <string>
#include <vector>

#include "generator/display_job.h"
#include "platform/files/file_paths.h"  // PathInFolder, for messages that name a job's file
#include "settings/settings.h"

class FolderScans;

struct DisplayRequest {
  std::string bulletinFile;  // the bulletin text, as typed
  DisplayStyle style;        // an external style as read from its file
  WriteMode mode = WriteMode::New;
  // A new display: the title frame chosen, or None. An added display: Kept
  // (the run's title lines), or a title frame whose lines the run holds
  // from now on, as if a new display with it had come first.
  TitleChoice title = TitleChoice::Kept;
  std::string banner;  // as entered, not yet composed
  std::string footer;
  DisplayPaths paths;  // the display files, as typed
  // Where each variant goes: its path above (the Generate screens always
  // ask for that), standard output, or nowhere.
  DisplayVariants variants;
  // The style files of the list in PLSTYLE.CFG that exist, host paths
  // (StyleListFilePaths): no display may be written over them either.
  std::vector<std::string> listedStyleFiles;
  CodeFormats codes = CodeFormats::All();  // the colour codes read in the text (board_codes.h)
  // The codes of the board variant (board_code_writer.h): CtrlA, Pipe or
  // PcBoard.
  CodeFormat boardCodes = CodeFormat::CtrlA;
  bool wrap = false;                       // long lines wrapped at blanks instead of cut
  // With a date (the caller's today): a SAUCE record at the end of the ANSI
  // file, titled with the BBS name and signed with the sysop's.
  std::optional<CalendarDate> sauceDate;
};

// The banner and footer as the request's display shows them: ComposeBanner
// with the decoration of its kind of style (internal or external),
// ComposeFooter. Failure(5) for a banner too long to be centred.
struct ComposedTexts {
  std::string banner;
  std::string footer;
};
ComposedTexts ComposeBannerAndFooter(const DisplayRequest& request);

// The job of the request in a run with these settings and run state:
// - the look: the colours of the settings (the bulletin colour replaced by
//   an external style's text colour), the banner and footer composed, the
//   BBS name centred for a new display;
// - every path of the request made absolute, relative ones taken from
//   workingFolder (an absolute path), in the operator's form ("\" or "/",
//   a drive prefix dropped, existing parts matched without regard to case),
//   a display path only for a variant written to a file (empty otherwise);
// - the five settings files of workingFolder, the listed style files and
//   the style file in use as the paths no display may be written over;
// - where each variant goes, as asked;
// - workingFolder as the folder of the journal the display files commit
//   through;
// - the code formats, the wrap and the SAUCE record (from the BBS and
//   sysop names) as asked;
// - the run state, with the title lines of a title frame 1..6 made from the
//   centred BBS name.
// Reads no file and no current folder; it only looks up folder entries to
// match names, in `scans` where given (so that the generation that follows
// can take them from there: GenerationFinds). Failure(5) as
// ComposeBannerAndFooter.
DisplayJob MakeDisplayJob(const DisplayRequest& request, const Settings& settings, const RunState& state,
                          const std::string& workingFolder, FolderScans* scans = nullptr);
