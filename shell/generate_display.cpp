#include "shell/generate_display.h"

#include "shell/choose_bulletin_text.h"
#include "shell/generate_external.h"
#include "shell/generate_internal.h"
#include "shell/generate_menus.h"
#include "shell/placardo_run.h"

void GenerateDisplay() {
  if (!chooseBulletinText()) return;
  TheGenerationState().titleNone = false;
  switch (GenerationMenu("[ STYLE ]", {"Internal Styles", "External Styles"})) {
    case 1:
      GenerateInternal();
      break;
    case 2:
      GenerateExternal();
      break;
    default:
      break;
  }
}
