#include "generate_fixture.h"

#include <filesystem>

#include "generator/display_request.h"
#include "generator/make_display.h"
#include "settings/settings_files.h"
#include "shell/placardo_run.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

const std::string kBulletinText =
    "Welcome to the Night Owl!\r\n"
    "New files arrived this week.\r\n" +
    std::string(40, 'a') + std::string(50, 'b') + "\r\n";

void ResetToProgramStart() {
  ResetPlacardoRun();
  loadSettings();
}

GenerateTest::GenerateTest() {
  ResetToProgramStart();
  Settings& settings = TheSettings();
  settings.bbsName = "Night Owl BBS";
  settings.ansiFile = "OUT\\BULL.ANS";
  settings.monoFile = "OUT\\BULL.MON";
  settings.textFile = "OUT\\BULL.TXT";
  settings.banner = "Hot Off The Keyboard!";
  settings.footer = "Call again soon";
  writeBannerFile();
  writeBbsFile();
  startSettings = settings;
  std::filesystem::create_directories(dir.path() / "OUT");
  std::filesystem::create_directories(dir.path() / "REF");
  std::filesystem::create_directories(dir.path() / "TEXTS");
  dir.write("TEXTS/NEWS.TXT", kBulletinText);
}

GenerateTest::~GenerateTest() { EmptyWindowStack(); }

void GenerateTest::captureOnF10() {
  BindHotKey(keys::F(10), [this] {
    capturedRows.clear();
    capturedAttributes.clear();
    for (int row = 1; row <= 25; ++row) {
      capturedRows.push_back(harness.bytes(row, 1, 80));
      for (int col = 1; col <= 80; ++col) capturedAttributes.push_back(harness.attr(row, col));
    }
  });
}

void GenerateTest::pick(int item) {
  for (int i = 1; i < item; ++i) keys({keys::Down});
  keys({keys::Enter});
}

void GenerateTest::chooseTheText() {
  type("TEXTS");
  keys({keys::Enter, keys::Enter, keys::Enter});
}

void GenerateTest::acceptInternalQuestions() {
  keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
}

void GenerateTest::internalGeneration(int style, WriteMode mode, int titleFrame) {
  chooseTheText();
  pick(1);
  acceptInternalQuestions();
  pick(style);
  pick(mode == WriteMode::New ? 1 : 2);
  if (mode == WriteMode::New) pick(titleFrame);
}

DisplayBytes GenerateTest::outputFiles() const {
  return {dir.read("OUT/BULL.ANS"), dir.read("OUT/BULL.MON"), dir.read("OUT/BULL.TXT")};
}

DisplayBytes GenerateTest::referenceFiles(const std::vector<CoreStep>& steps) {
  Settings settings = startSettings;
  RunState state;
  for (const CoreStep& step : steps) {
    DisplayRequest request;
    request.bulletinFile = kBulletinPath;
    request.style = InternalStyle{step.style};
    request.mode = step.mode;
    request.title = static_cast<TitleChoice>(step.titleFrame);
    request.banner = startSettings.banner;
    request.footer = startSettings.footer;
    request.paths = {"REF\\BULL.ANS", "REF\\BULL.MON", "REF\\BULL.TXT"};
    const DisplayJob job = MakeDisplayJob(request, settings, state, dir.path().string());
    settings.bbsName = job.look.bbsName;
    state = MakeDisplay(job).state;
  }
  return {dir.read("REF/BULL.ANS"), dir.read("REF/BULL.MON"), dir.read("REF/BULL.TXT")};
}

void GenerateTest::writeOldDisplays(const std::string& bytes) const {
  for (const char* name : {"OUT/BULL.ANS", "OUT/BULL.MON", "OUT/BULL.TXT"}) dir.write(name, bytes);
}
