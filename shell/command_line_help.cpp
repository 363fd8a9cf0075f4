#include "shell/command_line_help.h"

#include <cctype>

#include "generator/internal_styles.h"
#include "shell/version.h"

namespace {

// The internal styles' names as the list shows them, in lower case, as
// lines of the option column: "block, comp. paper, shadow, ...".
std::string styleNameLines() {
  constexpr std::size_t kIndent = 21;
  constexpr std::size_t kWidth = 78;
  std::string lines;
  std::string line(kIndent, ' ');
  for (int style = 1; style <= kInternalStyleCount; ++style) {
    const std::string& label = InternalStyleLabel(style);
    std::string name = label.substr(0, label.find_last_not_of(' ', label.rfind('-') - 1) + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (style < kInternalStyleCount) name += ",";
    if (line.size() > kIndent && line.size() + 1 + name.size() > kWidth) {
      lines += line + "\n";
      line.assign(kIndent, ' ');
    }
    if (line.size() > kIndent) line += ' ';
    line += name;
  }
  return lines + line + "\n";
}

}  // namespace

std::string PlacardoHelpText() {
  return "Usage: placardo [--dir DIR]\n"
         "       placardo [--dir DIR] generate --style STYLE [OPTIONS] TEXTFILE\n"
         "       placardo [--dir DIR] config [OPTIONS]\n"
         "       placardo [--dir DIR] journal undo | discard\n"
         "       placardo show FILE...\n"
         "       placardo show --html FILE... > PAGE.HTML\n"
         "       placardo show --png OUT.PNG FILE\n"
         "       placardo -h | --help | -V | --version\n"
         "\n"
         "Frames a bulletin text in a border and writes the ANSI, MONO and TEXT\n"
         "display files of a BBS. Without a command, placardo starts its\n"
         "full-screen program on the terminal.\n"
         "\n"
         "  --dir DIR          the folder of the settings files, the style files and\n"
         "                     the relative display paths of PLACARDO.CFG\n"
         "                     (default: the current folder)\n"
         "\n"
         "generate writes the display files for TEXTFILE (\"-\": standard input)\n"
         "without a screen:\n"
         "  --style STYLE      1-14, a style file NAME.STY, a NAME of the external-\n"
         "                     style list, or an internal style:\n" +
         styleNameLines() +
         "  --title TITLE      title frame of a new display: 1-6, flare, single,\n"
         "                     double, thick, shade, arrowhead or none (default);\n"
         "                     with --add, the title an added Block display repeats\n"
         "  --add              add a display to the end of the display files\n"
         "  --banner TEXT      a new banner, stored in PLACARDO.CFN\n"
         "  --footer TEXT      a new footer, stored in PLACARDO.CFN (\" \": none)\n"
         "  --ansi PATH        this run's ANSI display file (else PLACARDO.CFG's);\n"
         "                     \"-\" standard output (one file, not with --add),\n"
         "                     \"none\" leaves the file alone\n"
         "  --mono PATH        this run's MONO display file, the same way\n"
         "  --text PATH        this run's TEXT display file, the same way\n"
         "  --board PATH       also the ANSI display in a board's own codes, the\n"
         "                     same way (no SAUCE record)\n"
         "  --board-codes KIND its codes: ctrl-a (Synchronet, the default), pipe\n"
         "                     (Mystic, Renegade, ENiGMA) or pcboard (PCBoard, Wildcat)\n"
         "  --codes LIST       colour codes read in the text: ansi,pipe,ctrl-a,pcboard\n"
         "                     (default) or none\n"
         "  --wrap             wrap long lines at blanks instead of cutting them\n"
         "  --sauce            end the ANSI file with a SAUCE record\n"
         "  -q, --quiet        tell no cut lines and no notes (failures still)\n"
         "  --fail-empty       a text of nothing but blanks is a failure (exit 1),\n"
         "                     nothing written\n"
         "\n"
         "config lists every setting, one \"name: value\" line each; with options it\n"
         "changes them as the Config, Colors and Banner screens do, in the same\n"
         "files with the same bytes:\n"
         "  --bbs-name TEXT    the BBS name (at most 45 characters)\n"
         "  --sysop TEXT       the SysOp's name (25)\n"
         "  --ansi PATH        the ANSI display path (40, kept as typed)\n"
         "  --mono PATH        the MONO display path\n"
         "  --text PATH        the TEXT display path\n"
         "  --editor COMMAND   the editor's command line (40)\n"
         "  --banner TEXT      the banner (40)\n"
         "  --footer TEXT      the footer (40; \" \": none)\n"
         "  --name-colour COLOUR, --banner-colour COLOUR, --bulletin-colour COLOUR,\n"
         "  --footer-colour COLOUR, --frame-colour COLOUR\n"
         "                     a colour of the pickers: \"yellow bold on blue\",\n"
         "                     \"brown blink\", \"grey normal on cyan\" ...; \"default\"\n"
         "                     the first-run colour\n"
         "  --style-add NAME   the style NAME.STY in the first free slot of the list\n"
         "  --style-remove NAME  every slot holding NAME freed\n"
         "  --style-1 NAME ... --style-20 NAME  that slot (\"<NULL>\": free)\n"
         "  --defaults FILE    that settings file written anew as on the first run\n"
         "Each line of the listing, fed back as --NAME VALUE, sets it again.\n"
         "\n"
         "show writes display files to standard output as a caller's terminal\n"
         "shows them, for example: placardo show BULL1.BBS | less -R\n"
         "  --html             one HTML page of the displays instead\n"
         "  --png OUT.PNG      a PNG picture of the display as the VGA text screen\n"
         "                     shows it (\"-\": standard output; needs libansilove)\n"
         "\n"
         "journal decides on a journal PLACARDO.JNL that a start left alone as\n"
         "damaged: undo puts back what each of its lines that checks can put back,\n"
         "discard drops it as it is.\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be read or written, 2 a usage\n"
         "error (nothing was touched: a value too long, an unknown colour, a full\n"
         "style list ...).\n";
}

std::string PlacardoVersionText() {
  std::string version = kPlacardoVersion;  // "Placardo! v2.2"
  return "placardo " + version.substr(version.rfind('v') + 1) + "\n";
}
