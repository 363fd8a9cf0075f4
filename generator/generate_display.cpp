#include "generator/generate_display.h"

#include "generator/generate_external.h"
#include "generator/generate_internal.h"
#include "generator/generate_menus.h"
#include "generator/generation_state.h"
#include "shell/choose_bulletin_text.h"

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
