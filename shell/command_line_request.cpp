#include "shell/command_line_request.h"

#include <array>
#include <cctype>
#include <tuple>

#include "platform/process/command_line.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8_text.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/config_values.h"

namespace {

constexpr std::array<KnownOption, 3> kProgramOptions = {{
    {"dir", true},
    {"help", false, 'h'},
    {"version", false, 'V'},
}};

constexpr std::array<KnownOption, 17> kGenerateOptions = {{
    {"add", false},
    {"ansi", true},
    {"board", true},
    {"board-codes", true},
    {"banner", true},
    {"footer", true},
    {"help", false, 'h'},
    {"mono", true},
    {"style", true},
    {"text", true},
    {"title", true},
    {"dir", true},
    {"codes", true},
    {"wrap", false},
    {"sauce", false},
    {"quiet", false, 'q'},
    {"fail-empty", false},
}};

constexpr std::array<KnownOption, 3> kShowOptions = {{
    {"help", false, 'h'},
    {"html", false},
    {"png", true},
}};

constexpr std::array<KnownOption, 18> kConfigSettingOptions = {{
    {"help", false, 'h'},
    {"bbs-name", true},
    {"sysop", true},
    {"ansi", true},
    {"mono", true},
    {"text", true},
    {"editor", true},
    {"banner", true},
    {"footer", true},
    {"name-colour", true},
    {"banner-colour", true},
    {"bulletin-colour", true},
    {"footer-colour", true},
    {"frame-colour", true},
    {"style-add", true},
    {"style-remove", true},
    {"defaults", true},
    {"dir", true},
}};

// The option of each slot of the style list, "style-1" to "style-20".
const std::array<std::string, 20>& styleSlotOptions() {
  static const std::array<std::string, 20> names = [] {
    std::array<std::string, 20> made;
    for (std::size_t slot = 0; slot < made.size(); ++slot) made[slot] = "style-" + std::to_string(slot + 1);
    return made;
  }();
  return names;
}

const std::vector<KnownOption>& configOptions() {
  static const std::vector<KnownOption> options = [] {
    std::vector<KnownOption> all(kConfigSettingOptions.begin(), kConfigSettingOptions.end());
    for (const std::string& name : styleSlotOptions()) all.push_back({name, true});
    return all;
  }();
  return options;
}

void refuseControls(const std::string& text, const std::string& option) {
  for (unsigned char c : text) {
    if (c < 32 || c == 127) throw UsageError("option '--" + option + "' takes no control characters");
  }
}

// A setting's text as its entry field would hold it: code page 437 (UTF-8
// decoded as the bulletin texts are), no control character, at most
// `longest` characters.
std::string settingText(const std::string& written, const std::string& option, int longest) {
  std::string text = Cp437Value(written, option);
  if (text.size() > static_cast<std::size_t>(longest)) {
    throw UsageError("option '--" + option + "' takes at most " + std::to_string(longest) + " characters");
  }
  refuseControls(text, option);
  return text;
}

// A banner as the banner screen takes it: not empty, not beginning with a
// blank.
std::string bannerText(const std::string& written) {
  std::string banner = settingText(written, "banner", kBannerLength);
  if (banner.empty() || banner.front() == ' ') {
    throw UsageError("the banner can't be empty or begin with a space");
  }
  return banner;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool asksForHelp(const ParsedArguments& parsed) {
  for (const ParsedOption& option : parsed.options) {
    if (option.name == "help") return true;
  }
  return false;
}

// Where a display variant of `generate` goes: "-" standard output, "none"
// (any case) nowhere, any other path its file.
VariantOutput outputOf(const std::optional<std::string>& path) {
  if (!path) return VariantOutput::File;
  if (*path == kStandardStream) return VariantOutput::StandardOutput;
  if (lowerCase(*path) == "none") return VariantOutput::None;
  return VariantOutput::File;
}

// A generation whose every display goes nowhere ("none") would write
// nothing; an external style writes its ANSI file (and the board variant)
// only.
void RefuseNothingToWrite(const GenerateRequest& generate) {
  const DisplayVariants& v = generate.variants;
  if (v.board != VariantOutput::None) return;
  if (generate.style.internal == 0 && v.ansi == VariantOutput::None) {
    throw UsageError(
        "an external style writes the ANSI file only, and '--ansi none' leaves it: nothing to write");
  }
  if (v.ansi == VariantOutput::None && v.mono == VariantOutput::None && v.text == VariantOutput::None) {
    throw UsageError("every display path is 'none': nothing to write");
  }
}

void readGenerate(std::span<const std::string> args, PlacardoRequest& request) {
  ParsedArguments parsed = ParseArguments(args, kGenerateOptions, OperandPolicy::Anywhere);
  if (asksForHelp(parsed)) {
    request.action = PlacardoRequest::Action::Help;
    return;
  }
  GenerateRequest& generate = request.generate;
  std::optional<std::string> style;
  std::optional<std::string> title;
  std::optional<std::string> codes;
  std::optional<std::string> boardCodes;
  // A repeated option counts as given last, as with most tools.
  for (ParsedOption& option : parsed.options) {
    if (option.name == "codes") codes = option.value;
    if (option.name == "board") generate.boardPath = option.value;
    if (option.name == "board-codes") boardCodes = option.value;
    if (option.name == "wrap") generate.wrap = true;
    if (option.name == "sauce") generate.sauce = true;
    if (option.name == "quiet") generate.quiet = true;
    if (option.name == "fail-empty") generate.failEmpty = true;
    if (option.name == "add") generate.add = true;
    if (option.name == "ansi") generate.ansiPath = option.value;
    if (option.name == "banner") generate.banner = option.value;
    if (option.name == "footer") generate.footer = option.value;
    if (option.name == "mono") generate.monoPath = option.value;
    if (option.name == "style") style = option.value;
    if (option.name == "text") generate.textPath = option.value;
    if (option.name == "title") title = option.value;
    if (option.name == "dir") request.dir = option.value;
  }
  int toStandardOutput = 0;
  const bool board = generate.boardPath.has_value();
  for (const auto& [path, output, option] :
       {std::tuple{&generate.ansiPath, &generate.variants.ansi, "ansi"},
        std::tuple{&generate.monoPath, &generate.variants.mono, "mono"},
        std::tuple{&generate.textPath, &generate.variants.text, "text"},
        std::tuple{&generate.boardPath, &generate.variants.board, "board"}}) {
    if (*path && (*path)->empty()) throw UsageError("option '--" + std::string(option) + "' needs a path");
    // The board variant has no path in the settings: written only when asked.
    *output = output == &generate.variants.board && !board ? VariantOutput::None : outputOf(*path);
    if (*output != VariantOutput::File) path->reset();
    if (*output == VariantOutput::StandardOutput) ++toStandardOutput;
  }
  if (toStandardOutput > 1) throw UsageError("only one display file can go to standard output ('-')");
  if (toStandardOutput > 0 && generate.add) {
    throw UsageError("an added display goes to its file, not to standard output ('-')");
  }
  if (generate.banner) generate.banner = bannerText(*generate.banner);
  if (generate.footer) generate.footer = settingText(*generate.footer, "footer", kBannerLength);
  if (!style) throw UsageError("generate needs --style");
  generate.style = ParseStyleChoice(*style);
  RefuseNothingToWrite(generate);
  if (title) generate.title = ParseTitleChoice(*title);
  if (boardCodes) {
    if (!board) throw UsageError("option '--board-codes' needs '--board'");
    const std::optional<CodeFormat> format = BoardCodesNamed(*boardCodes);
    if (!format) throw UsageError("unknown board codes '" + *boardCodes + "' (ctrl-a, pipe or pcboard)");
    generate.boardCodes = *format;
  }
  if (codes) {
    const std::optional<CodeFormats> formats = CodeFormatsNamed(*codes);
    if (!formats) {
      throw UsageError("unknown code formats '" + *codes +
                       "' (ansi, pipe, ctrl-a and pcboard separated by commas, or none)");
    }
    generate.codes = *formats;
  }
  if (parsed.operands.empty()) throw UsageError("generate needs the bulletin text file");
  if (parsed.operands.size() > 1) {
    throw UsageError("generate takes one bulletin text file, not '" + parsed.operands[1] + "' as well");
  }
  generate.textFile = parsed.operands.front();
  if (generate.textFile.empty()) throw UsageError("the bulletin text file has an empty name");
  if (request.dir && request.dir->empty()) throw UsageError("option '--dir' needs a directory name");
}

// A display path to keep in PLACARDO.CFG, as typed: letters keep their case
// (a Linux board looks for the name as it is spelt), where the full-screen
// form upper-cases what is typed into it.
std::string displayPath(const std::string& written, const std::string& option) {
  if (written.empty()) throw UsageError("option '--" + option + "' needs a path");
  if (written == kStandardStream || lowerCase(written) == "none") {
    throw UsageError("option '--" + option + "' takes a file to keep; '" + written +
                     "' is for one generate only");
  }
  return settingText(written, option, kDisplayPathLength);
}

// A style name as written, without ".STY" (any case) and checked for what
// its slot can hold.
std::string styleNameAsWritten(const std::string& written, const std::string& option) {
  std::string name = Cp437Value(written, option);
  if (name.size() > 4 && UpperCased(name).ends_with(".STY")) name.resize(name.size() - 4);
  if (name.size() > static_cast<std::size_t>(kStyleNameLength)) {
    throw UsageError("option '--" + option + "' takes a name of at most " + std::to_string(kStyleNameLength) +
                     " characters (without .STY)");
  }
  refuseControls(name, option);
  RefuseQuoteInStyleName(name, option);
  return name;
}

// A style name for the list, as its slot stores it: upper case, without
// ".STY".
std::string styleName(const std::string& written, const std::string& option) {
  std::string name = UpperCased(styleNameAsWritten(written, option));
  if (name.empty() || name == kEmptyStyleSlot)
    throw UsageError("option '--" + option + "' needs a style name");
  return name;
}

// A settings file named by --defaults: its fixed name, in any case.
std::string settingsFileName(const std::string& written) {
  for (std::string_view name : kSettingsFileNames) {
    if (UpperCased(written) == name) return std::string(name);
  }
  throw UsageError(
      "option '--defaults' takes a settings file: PLACARDO.CFG, PLSTYLE.CFG, PLEDITOR.CFG, "
      "PLACARDO.CFN or PLCOLOR.SET, not '" +
      written + "'");
}

void readConfig(std::span<const std::string> args, PlacardoRequest& request) {
  ParsedArguments parsed = ParseArguments(args, configOptions(), OperandPolicy::Anywhere);
  if (asksForHelp(parsed)) {
    request.action = PlacardoRequest::Action::Help;
    return;
  }
  if (!parsed.operands.empty())
    throw UsageError("config takes options only, not '" + parsed.operands[0] + "'");
  ConfigRequest& config = request.config;
  using Kind = ConfigRequest::StyleChange::Kind;
  for (const ParsedOption& option : parsed.options) {
    const std::string& value = option.value;
    if (option.name == "dir") request.dir = value;
    if (option.name == "bbs-name") config.bbsName = settingText(value, option.name, kBbsNameLength);
    if (option.name == "sysop") config.sysopName = settingText(value, option.name, kSysopNameLength);
    if (option.name == "ansi") config.ansiFile = displayPath(value, option.name);
    if (option.name == "mono") config.monoFile = displayPath(value, option.name);
    if (option.name == "text") config.textFile = displayPath(value, option.name);
    if (option.name == "editor") config.editorCommand = settingText(value, option.name, kEditorCommandLength);
    if (option.name == "banner") config.banner = bannerText(value);
    if (option.name == "footer") config.footer = settingText(value, option.name, kBannerLength);
    if (option.name == "style-add") config.styles.push_back({Kind::Add, styleName(value, option.name)});
    if (option.name == "style-remove") config.styles.push_back({Kind::Remove, styleName(value, option.name)});
    if (option.name == "defaults") config.defaults.push_back(settingsFileName(value));
    const auto& slots = styleSlotOptions();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      if (option.name != slots[slot]) continue;
      std::string name = styleNameAsWritten(value, option.name);
      if (name.empty() || UpperCased(name) == kEmptyStyleSlot) name = kEmptyStyleSlot;
      config.styles.push_back({Kind::SetSlot, name, slot});
    }
    for (std::size_t colour = 0; colour < kColourOptionNames.size(); ++colour) {
      if (option.name == kColourOptionNames[colour])
        config.colours[colour] = ColourValue(value, colour, option.name);
    }
  }
  if (request.dir && request.dir->empty()) throw UsageError("option '--dir' needs a directory name");
}

void readShow(std::span<const std::string> args, PlacardoRequest& request) {
  ParsedArguments parsed = ParseArguments(args, kShowOptions, OperandPolicy::Anywhere);
  if (asksForHelp(parsed)) {
    request.action = PlacardoRequest::Action::Help;
    return;
  }
  if (request.dir) throw UsageError("show takes no --dir: its files are named from here");
  ShowRequest& show = request.show;
  bool html = false;
  std::optional<std::string> picture;
  for (ParsedOption& option : parsed.options) {
    if (option.name == "html") html = true;
    if (option.name == "png") picture = option.value;
  }
  if (html && picture) throw UsageError("show writes --html or --png, not both");
  if (parsed.operands.empty()) throw UsageError("show needs at least one display file");
  if (html) show.output = ShowRequest::Output::WebPage;
  if (picture) {
    if (picture->empty()) throw UsageError("option '--png' needs a path");
    if (parsed.operands.size() > 1) {
      throw UsageError("show --png takes one display file, not '" + parsed.operands[1] + "' as well");
    }
    show.output = ShowRequest::Output::Picture;
    show.picturePath = *picture;
  }
  show.files = std::move(parsed.operands);
}

}  // namespace

std::string OperandPath(const std::string& operand) {
  return operand == kStandardStream ? "/dev/stdin" : operand;
}

std::string OperandName(const std::string& operand) {
  return operand == kStandardStream ? "standard input" : operand;
}

const std::array<std::string_view, 5> kColourOptionNames = {"name-colour", "banner-colour", "bulletin-colour",
                                                            "footer-colour", "frame-colour"};

bool ConfigRequest::changesAnything() const {
  for (const auto& colour : colours) {
    if (colour) return true;
  }
  return bbsName || sysopName || ansiFile || monoFile || textFile || editorCommand || banner || footer ||
         !styles.empty() || !defaults.empty();
}

PlacardoRequest ParsePlacardoArguments(std::span<const std::string> args) {
  PlacardoRequest request;
  ParsedArguments parsed = ParseArguments(args, kProgramOptions, OperandPolicy::StopAtFirst);
  for (const ParsedOption& option : parsed.options) {
    if (option.name == "help") request.action = PlacardoRequest::Action::Help;
    if (option.name == "version" && request.action != PlacardoRequest::Action::Help) {
      request.action = PlacardoRequest::Action::Version;
    }
    if (option.name == "dir") request.dir = option.value;
  }
  // --help and --version answer whatever else the line holds.
  if (request.action != PlacardoRequest::Action::FullScreen) return request;
  if (request.dir && request.dir->empty()) throw UsageError("option '--dir' needs a directory name");
  if (parsed.operands.empty()) return request;

  const std::string& command = parsed.operands.front();
  std::span<const std::string> rest = std::span(parsed.operands).subspan(1);
  if (command == "generate") {
    request.action = PlacardoRequest::Action::Generate;
    readGenerate(rest, request);
  } else if (command == "show") {
    request.action = PlacardoRequest::Action::Show;
    readShow(rest, request);
  } else if (command == "config") {
    request.action = PlacardoRequest::Action::Config;
    readConfig(rest, request);
  } else if (command == "journal") {
    // The operator's decision on a journal left alone as damaged.
    request.action = PlacardoRequest::Action::Journal;
    if (rest.size() != 1 || (rest[0] != "undo" && rest[0] != "discard")) {
      throw UsageError("journal takes 'undo' or 'discard'");
    }
    request.journalUndo = rest[0] == "undo";
  } else {
    throw UsageError("unknown command '" + command + "' (generate, show, config or journal)");
  }
  return request;
}
