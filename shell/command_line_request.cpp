#include "shell/command_line_request.h"

#include <array>

#include "platform/system/command_line.h"
#include "platform/text/utf8_text.h"

namespace {

constexpr std::array<KnownOption, 3> kProgramOptions = {{
    {"dir", true},
    {"help", false},
    {"version", false},
}};

constexpr std::array<KnownOption, 13> kGenerateOptions = {{
    {"add", false},
    {"ansi", true},
    {"banner", true},
    {"footer", true},
    {"help", false},
    {"mono", true},
    {"style", true},
    {"text", true},
    {"title", true},
    {"dir", true},
    {"codes", true},
    {"wrap", false},
    {"sauce", false},
}};

constexpr std::array<KnownOption, 3> kShowOptions = {{
    {"help", false},
    {"html", false},
    {"png", true},
}};

// The banner and footer entry fields hold 40 characters.
constexpr std::size_t kLongestBannerOrFooter = 40;

// A banner or footer as code page 437 (UTF-8 decoded as the bulletin texts
// are), held to what its entry field would take.
std::string bannerOrFooter(const std::string& written, const std::string& option) {
  std::string text = TextForCp437Screen(written);
  if (text.size() > kLongestBannerOrFooter) {
    throw UsageError("option '--" + option + "' takes at most 40 characters");
  }
  for (unsigned char c : text) {
    if (c < 32 || c == 127) throw UsageError("option '--" + option + "' takes no control characters");
  }
  return text;
}

bool asksForHelp(const ParsedArguments& parsed) {
  for (const ParsedOption& option : parsed.options) {
    if (option.name == "help") return true;
  }
  return false;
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
  // A repeated option counts as given last, as with most tools.
  for (ParsedOption& option : parsed.options) {
    if (option.name == "codes") codes = option.value;
    if (option.name == "wrap") generate.wrap = true;
    if (option.name == "sauce") generate.sauce = true;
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
  for (const auto& [path, option] :
       {std::pair{&generate.ansiPath, "ansi"}, std::pair{&generate.monoPath, "mono"},
        std::pair{&generate.textPath, "text"}}) {
    if (*path && (*path)->empty()) throw UsageError("option '--" + std::string(option) + "' needs a path");
  }
  if (generate.banner) {
    generate.banner = bannerOrFooter(*generate.banner, "banner");
    if (generate.banner->empty() || generate.banner->front() == ' ') {
      throw UsageError("the banner can't be empty or begin with a space");
    }
  }
  if (generate.footer) generate.footer = bannerOrFooter(*generate.footer, "footer");
  if (!style) throw UsageError("generate needs --style");
  generate.style = ParseStyleChoice(*style);
  if (title) generate.title = ParseTitleChoice(*title);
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
  } else {
    throw UsageError("unknown command '" + command + "' (generate or show)");
  }
  return request;
}
