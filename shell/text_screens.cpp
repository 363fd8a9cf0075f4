#include "shell/text_screens.h"

#include <string>

#include "platform/system/failure.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

void bannerScreen() {
  Settings& s = TheSettings();
  for (;;) {
    rereadBannerFile();
    MakeWindow(5, 5, 3, 70, ColourAttr(15, 1), 1, 2, 1);
    WindowTitle("[ Enter Your Banner ]", 2);
    s.banner = EditField(6, 6, 40, 14, 1, "Banner.: ", "", 1, 0);
    if (!s.banner.empty() && s.banner.front() != ' ') break;
    MakeWindow(5, 5, 3, 70, ColourAttr(15, 4), 1, 2, 1);
    WindowCentre(1, "Banner can't be empty or begin with a space!");
    WaitSeconds(3);
    RemoveWindow();
    RemoveWindow();
  }
  writeBannerFile();
  RemoveWindow();
}

void footerScreen() {
  Settings& s = TheSettings();
  rereadBannerFile();
  MakeWindow(5, 5, 3, 70, ColourAttr(15, 1), 1, 2, 1);
  WindowTitle("[ Enter Your Footer ]", 2);
  WindowTitle("[ Space or Blank for NO footer ]", 5);
  s.footer = EditField(6, 6, 40, 14, 1, "Footer.: ", "", 1, 0);
  writeBannerFile();
  RemoveWindow();
}
