#include "shell/generate_job.h"

#include "generator/make_display.h"
#include "platform/process/failure.h"
#include "platform/files/failure_in_folder.h"
#include "platform/files/file_paths.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/placardo_run.h"

namespace {

std::string StyleFileOfEntry(const std::string& baseName) {
  FolderScans scans;
  return StyleFileOfListName(baseName, WorkingFolder(), scans);
}

}  // namespace

DisplayRequest RequestInForce(const DisplayStyle& style) {
  const Settings& settings = TheSettings();
  DisplayRequest request;
  request.bulletinFile = BulletinFile();
  request.style = style;
  request.banner = settings.banner;
  request.footer = settings.footer;
  request.paths = {settings.ansiFile, settings.monoFile, settings.textFile};
  return request;
}

DisplayRequest RequestFromCommandLine(const GenerateRequest& asked, const DisplayStyle& style) {
  const Settings& settings = TheSettings();
  DisplayRequest request;
  request.bulletinFile = asked.textFile;
  request.style = style;
  request.mode = asked.add ? WriteMode::Added : WriteMode::New;
  if (asked.title != 0) {
    request.title = static_cast<TitleChoice>(asked.title);
  } else {
    request.title = request.mode == WriteMode::New ? TitleChoice::None : TitleChoice::Kept;
  }
  request.banner = asked.banner.value_or(settings.banner);
  request.footer = asked.footer.value_or(settings.footer);
  request.paths = {asked.ansiPath.value_or(settings.ansiFile), asked.monoPath.value_or(settings.monoFile),
                   asked.textPath.value_or(settings.textFile), asked.boardPath.value_or("")};
  request.variants = asked.variants;
  request.boardCodes = asked.boardCodes;
  request.codes = asked.codes;
  request.wrap = asked.wrap;
  if (asked.sauce) request.sauceDate = TheClock().date();
  return request;
}

void KeepLookOfJob(const DisplayJob& job) {
  Settings& settings = TheSettings();
  settings.bbsName = job.look.bbsName;
  settings.banner = job.look.banner;
  settings.footer = job.look.footer;
  settings.bulletinColour.sequence = job.look.bulletinColour;
}

void KeepComposedBannerAndFooter(const DisplayRequest& request) {
  const ComposedTexts texts = ComposeBannerAndFooter(request);
  Settings& settings = TheSettings();
  settings.banner = texts.banner;
  settings.footer = texts.footer;
}

int ReadStyleFrameCountOfEntry(const std::string& baseName) {
  return NamingFilesInTheFolder(WorkingFolder,
                                [&] { return ReadStyleFrameCount(StyleFileOfEntry(baseName)); });
}

ExternalStyle ReadStyleOfEntry(const std::string& baseName) {
  return NamingFilesInTheFolder(WorkingFolder, [&] { return ReadStyleFile(StyleFileOfEntry(baseName)); });
}

void RunDisplayRequest(const DisplayRequest& request, GenerationObserver& observer) {
  GenerationState& generation = TheGenerationState();
  // The looks at the listed style files and the job's at the paths serve
  // the writing of the files too: each folder is listed once.
  FolderScans scans;
  GenerationFinds finds;
  finds.scans = &scans;
  DisplayRequest asked = request;
  asked.listedStyleFiles = StyleListFilePaths(WorkingFolder(), scans);
  const DisplayJob job = MakeDisplayJob(asked, TheSettings(), generation.run, WorkingFolder(), &scans);
  KeepLookOfJob(job);
  generation.run = job.state;
  generation.run =
      NamingFilesInTheFolder(WorkingFolder, [&] { return MakeDisplay(job, observer, finds); }).state;
}
