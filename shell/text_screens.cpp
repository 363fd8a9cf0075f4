#include "shell/text_screens.h"

#include <string>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/one_line_form.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

void bannerScreen() {
  Settings& s = TheSettings();
  for (;;) {
    rereadBannerFile();
    const OneLineForm form("[ Enter Your Banner ]");
    s.banner = form.ask("Banner.: ", kBannerLength, "", 0);
    if (!s.banner.empty() && s.banner.front() != ' ') {
      writeBannerFile();
      return;
    }
    const ScopedWindow refusal(kOneLineWindow, ColourAttr(15, 4), 1, 2, 1);
    WindowCentre(1, "Banner can't be empty or begin with a space!");
    WaitSeconds(3);
  }
}

void footerScreen() {
  Settings& s = TheSettings();
  rereadBannerFile();
  const OneLineForm form("[ Enter Your Footer ]", "[ Space or Blank for NO footer ]");
  s.footer = form.ask("Footer.: ", kBannerLength, "", 0);
  writeBannerFile();
}
