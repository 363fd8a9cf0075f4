#pragma once
// placardo's configuration: one record for the whole run, kept in five small
// text files in the current directory (PLACARDO.CFG, PLSTYLE.CFG,
// PLEDITOR.CFG, PLACARDO.CFN, PLCOLOR.SET). All texts are code page 437 bytes.

#include <array>
#include <string>
#include <string_view>

// A stored colour: the complete ANSI sequence written into ANSI display
// files, and the screen colours of its on-screen sample.
struct ColourSetting {
  std::string sequence;
  int foreground = 0;  // 0-31, 16 and more blink
  int background = 0;  // 0-7
};

// The longest text each entry field of the screens takes for a setting. A
// value read from a file may be longer: a field shows only its start.
inline constexpr int kBbsNameLength = 45;
inline constexpr int kSysopNameLength = 25;
inline constexpr int kDisplayPathLength = 40;  // ANSI, MONO and TEXT alike
inline constexpr int kEditorCommandLength = 40;
inline constexpr int kBannerLength = 40;  // the footer's too
inline constexpr int kStyleNameLength = 8;
// What a free slot of the external-style list holds.
inline constexpr std::string_view kEmptyStyleSlot = "<NULL>";

struct Settings {
  std::string bbsName;
  std::string sysopName;
  std::string ansiFile;
  std::string monoFile;
  std::string textFile;
  std::string editorCommand;
  std::string banner;
  std::string footer;
  std::array<std::string, 20> styleFiles;  // "<NULL>" marks an empty slot
  ColourSetting nameColour;
  ColourSetting bannerColour;
  ColourSetting bulletinColour;
  ColourSetting footerColour;
  ColourSetting frameColour;
};

// The one settings record of the run.
Settings& TheSettings();

// The five colours in their one order: the lines of PLCOLOR.SET, the sample
// lines on the screen and the items of the colour menu (BBS name, banner,
// bulletin, footer, frame).
std::array<ColourSetting*, 5> ColoursInOrder(Settings& settings);
