#include "styleeditor/borduro_run.h"

BorduroRun& TheBorduroRun() {
  static BorduroRun run;
  return run;
}

void ResetBorduroRun() {
  BorduroRun& run = TheBorduroRun();
  run.wallpaper.reset();
  run.draft = StyleDraft{};
}
