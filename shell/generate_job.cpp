#include "shell/generate_job.h"

#include "generator/make_display.h"
#include "platform/system/working_directory.h"
#include "settings/settings.h"
#include "shell/bulletin_file.h"
#include "shell/generation_state.h"

DisplayJob JobInForce(const DisplayStyle& style, WriteMode mode, TitleChoice title) {
  const Settings& settings = TheSettings();
  DisplayJob job;
  job.settings = settings;
  job.bulletinPath = BulletinFile();
  job.paths = {settings.ansiFile, settings.monoFile, settings.textFile};
  job.journalFolder = CurrentDirectory();
  job.style = style;
  job.mode = mode;
  job.title = TheGenerationState().titleNone ? TitleChoice::None : title;
  job.state = TheGenerationState().run;
  return job;
}

void RunJob(const DisplayJob& job, GenerationObserver& observer) {
  const GenerationResult result = MakeDisplay(job, observer);
  TheGenerationState().run = result.state;
  Settings& settings = TheSettings();
  settings.bbsName = result.settings.bbsName;
  settings.bulletinColour.sequence = result.settings.bulletinColour.sequence;
}
