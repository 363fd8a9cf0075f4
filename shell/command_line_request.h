#pragma once
// What one placardo command line asks for, read and checked before anything
// is touched.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generator/code_formats.h"
#include "shell/command_line_choices.h"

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
  std::string textFile;                    // the bulletin text
  CodeFormats codes = CodeFormats::All();  // the colour codes read in the text
  bool wrap = false;                       // long lines wrapped instead of cut
  bool sauce = false;                      // a SAUCE record at the end of the ANSI file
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
  enum class Action { FullScreen, Generate, Show, Help, Version };
  Action action = Action::FullScreen;
  std::optional<std::string> dir;  // where the settings files and styles are
  GenerateRequest generate;        // Generate
  ShowRequest show;                // Show
};

// Reads placardo's arguments (without the program name). Throws UsageError
// for anything that does not fit one of the forms of the help text.
PlacardoRequest ParsePlacardoArguments(std::span<const std::string> args);
