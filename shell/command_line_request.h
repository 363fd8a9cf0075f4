#pragma once
// What one placardo command line asks for, read and checked before anything
// is touched.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "colours/colour_pickers.h"
#include "generator/code_formats.h"
#include "generator/display_variants.h"
#include "settings/settings.h"
#include "shell/command_line_choices.h"

// What stands for standard input (a file to read) or standard output (one
// display file to write) on the command line.
inline constexpr std::string_view kStandardStream = "-";
// The file an operand to read names ("/dev/stdin" for "-"), and the operand
// as messages and titles name it ("standard input" for "-").
std::string OperandPath(const std::string& operand);
std::string OperandName(const std::string& operand);

// The answers of one `generate` command line.
struct GenerateRequest {
  StyleChoice style;
  int title = 0;                        // 0 none, 1..6 the title frames
  bool add = false;                     // an added display instead of a new one
  std::optional<std::string> banner;    // new banner to store, as typed
  std::optional<std::string> footer;    // new footer to store, as typed
  std::optional<std::string> ansiPath;  // this generation's display paths
  std::optional<std::string> monoPath;
  std::optional<std::string> textPath;
  std::optional<std::string> boardPath;  // the board variant's, which only this asks for
  // Where each variant goes: a file (the path above, else PLACARDO.CFG's),
  // standard output ("-") or nowhere ("none").
  DisplayVariants variants;
  CodeFormat boardCodes = CodeFormat::CtrlA;  // of the board variant
  std::string textFile;                    // the bulletin text, "-" standard input
  CodeFormats codes = CodeFormats::All();  // the colour codes read in the text
  bool wrap = false;                       // long lines wrapped instead of cut
  bool sauce = false;                      // a SAUCE record at the end of the ANSI file
  bool quiet = false;                      // no report of cut lines, nor notes
  bool failEmpty = false;                  // a text of blanks alone is a failure, nothing written
};

// The answers of one `config` command line: the settings to change, each as
// its screen would store it. Nothing to change: the settings are listed.
struct ConfigRequest {
  std::optional<std::string> bbsName;
  std::optional<std::string> sysopName;
  std::optional<std::string> ansiFile;  // as typed, letters' case kept
  std::optional<std::string> monoFile;
  std::optional<std::string> textFile;
  std::optional<std::string> editorCommand;
  std::optional<std::string> banner;
  std::optional<std::string> footer;
  // The five colours in their order (ColoursInOrder: BBS name, banner,
  // bulletin, footer, frame), as they are to be stored.
  std::array<std::optional<ColourSetting>, 5> colours;
  // Changes of the style list, in the order given: a name (upper case,
  // without ".STY") added or removed, or one slot set to a name as given
  // (without ".STY"; "<NULL>" frees it).
  struct StyleChange {
    enum class Kind { Add, Remove, SetSlot };
    Kind kind = Kind::Add;
    std::string name;
    std::size_t slot = 0;  // SetSlot: 0..19
  };
  std::vector<StyleChange> styles;
  // The settings files to write anew with their first-run contents before
  // the changes above, by their fixed names ("PLCOLOR.SET").
  std::vector<std::string> defaults;

  bool changesAnything() const;
};

// The answers of one `show` command line.
struct ShowRequest {
  enum class Output {
    Terminal,  // the displays as text for the user's terminal
    WebPage,   // --html: one HTML page of them on standard output
    Picture,   // --png: a PNG picture of one display
  };
  Output output = Output::Terminal;
  std::string picturePath;         // Picture: the PNG file, "-" standard output
  std::vector<std::string> files;  // the display files, "-" standard input
};

struct PlacardoRequest {
  enum class Action { FullScreen, Generate, Show, Config, Journal, Help, Version };
  Action action = Action::FullScreen;
  std::optional<std::string> dir;  // where the settings files and styles are
  GenerateRequest generate;        // Generate
  ShowRequest show;                // Show
  ConfigRequest config;            // Config
  bool journalUndo = false;        // Journal: undo what it can (else discard)
};

// The option of `config` for each of the five colours, in their order:
// "name-colour", "banner-colour", "bulletin-colour", "footer-colour",
// "frame-colour".
extern const std::array<std::string_view, 5> kColourOptionNames;

// Reads placardo's arguments (without the program name). Throws UsageError
// for anything that does not fit one of the forms of the help text.
PlacardoRequest ParsePlacardoArguments(std::span<const std::string> args);
