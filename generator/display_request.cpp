#include "generator/display_request.h"

#include "generator/colour_sequences_only.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_paths.h"
#include "settings/settings_files.h"

namespace {

// The title frames that make their lines afresh.
bool MakesTitleLines(TitleChoice choice) {
  return choice != TitleChoice::Kept && choice != TitleChoice::None;
}

// The name without the blanks a new display's centring put around it.
std::string Unpadded(const std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool IsExternal(const DisplayRequest& request) {
  return std::holds_alternative<ExternalStyle>(request.style);
}

}  // namespace

ComposedTexts ComposeBannerAndFooter(const DisplayRequest& request) {
  const BannerDecoration decoration =
      IsExternal(request) ? BannerDecoration::External : BannerDecoration::Internal;
  return {ComposeBanner(request.banner, decoration), ComposeFooter(request.footer)};
}

DisplayJob MakeDisplayJob(const DisplayRequest& request, const Settings& settings, const RunState& state,
                          const std::string& workingFolder, FolderScans* given) {
  DisplayJob job;
  const ComposedTexts texts = ComposeBannerAndFooter(request);
  const std::string centredName = CentreBbsName(settings.bbsName);
  DisplayLook& look = job.look;
  look.bbsName = request.mode == WriteMode::New ? centredName : settings.bbsName;
  look.banner = texts.banner;
  look.footer = texts.footer;
  look.nameColour = settings.nameColour.sequence;
  look.bannerColour = settings.bannerColour.sequence;
  look.bulletinColour = settings.bulletinColour.sequence;
  look.footerColour = settings.footerColour.sequence;
  look.frameColour = settings.frameColour.sequence;

  // The four paths and the settings files share their looks, so that a
  // folder is listed once however many of them lie in it.
  FolderScans own;
  FolderScans& scans = given != nullptr ? *given : own;
  const auto here = [&workingFolder, &scans](const std::string& typed) {
    return ResolveOperatorPath(typed, workingFolder, scans);
  };
  job.bulletinPath = here(request.bulletinFile);
  // Only a variant written to a file has a path; nothing is looked up for
  // one that goes to standard output or nowhere.
  const auto file = [&here](VariantOutput output, const std::string& typed) {
    return output == VariantOutput::File ? here(typed) : std::string();
  };
  const DisplayVariants& variants = request.variants;
  job.paths = {file(variants.ansi, request.paths.ansi), file(variants.mono, request.paths.mono),
               file(variants.text, request.paths.text), file(variants.board, request.paths.board)};
  job.boardCodes = request.boardCodes;
  job.variants = variants;
  // Host paths already: made absolute, never matched again.
  const auto absolute = [&workingFolder](const std::string& hostPath) {
    return hostPath.front() == '/' ? hostPath : InFolder(workingFolder, hostPath);
  };
  job.keptPaths = SettingsFilePaths(workingFolder, scans);
  // The journal of the display files' commit is kept with the settings.
  job.journalFolder = workingFolder;
  for (const std::string& listed : request.listedStyleFiles) {
    if (!listed.empty()) job.keptPaths.push_back(absolute(listed));
  }
  if (const auto* external = std::get_if<ExternalStyle>(&request.style)) {
    // The style's text colour is the bulletin colour from now on.
    look.bulletinColour = external->textColour;
    if (!external->sourcePath.empty()) job.keptPaths.push_back(absolute(external->sourcePath));
  }

  job.style = request.style;
  job.mode = request.mode;
  job.title = request.title;
  job.state = state;
  job.codes = request.codes;
  job.wrap = request.wrap;
  if (request.sauceDate) {
    const std::string name = Unpadded(settings.bbsName);
    job.sauce = SauceFields{name, settings.sysopName, name, *request.sauceDate};
  }
  if (MakesTitleLines(request.title)) {
    SetTitleLines(job.state.titleLines, static_cast<int>(request.title), centredName);
  }
  KeepOnlyColourSequences(job, ColourFilePath(workingFolder, scans));
  return job;
}
