#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "borduro_script.h"
#include "generator/display_request.h"
#include "generator/external_styles.h"
#include "generator/make_display.h"
#include "platform/files/file_paths.h"
#include "styleeditor/borduro_app.h"
#include "styleeditor/style_draft.h"
#include "styleeditor/style_file.h"
#include "styleeditor_samples.h"
#include "support/harness.h"

namespace {

const std::string kReset = "\x1b[0;30;40m";

std::vector<std::string> crlfLines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    out.push_back(bytes.substr(start, end - start));
  }
  return out;
}

// placardo's external branch, as an added display of BULL.TXT into OUT.ANS.
std::vector<std::string> renderAdded(const TempDir& dir, const std::string& styleName) {
  DisplayRequest request;
  request.banner = "News";
  request.paths = {"OUT.ANS", "OUT.MON", "OUT.TXT"};
  dir.write("BULL.TXT", "Hello\r\nWorld\r\n");
  request.bulletinFile = "BULL.TXT";
  const std::string folder = dir.path().string();
  request.style = ReadStyleFile(ResolveFixedName(styleName + ".STY", folder));
  request.mode = WriteMode::Added;
  MakeDisplay(MakeDisplayJob(request, Settings(), RunState(), folder));
  EXPECT_FALSE(dir.exists("OUT.MON"));
  EXPECT_FALSE(dir.exists("OUT.TXT"));
  return crlfLines(dir.read("OUT.ANS"));
}

}  // namespace

TEST(ReadBack, StyleDesignedInTheEditorFramesPlacardosAnsiDisplay) {
  TempDir dir;
  {
    Harness harness;
    BorduroScript script(harness);
    script.title();
    designDouble(script);
    script.exit();
    ASSERT_EQ(runBorduro(), 0);
  }
  std::vector<std::string> rows = renderAdded(dir, "double");
  ASSERT_EQ(rows.size(), 6u);
  const std::string& s = kWhiteBoldOnBlue;
  const std::string side = s + "\xBA";
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[2], s + "\xC9" + s + std::string(77, '\xCD') + s + "\xBB" + kReset);
  EXPECT_EQ(rows[3], side + kYellowBoldOnBlue + "Hello" + std::string(72, ' ') + side + kReset);
  EXPECT_EQ(rows[4], side + kYellowBoldOnBlue + "World" + std::string(72, ' ') + side + kReset);
  EXPECT_EQ(rows[5], s + "\xC8" + s + std::string(77, '\xCD') + s + "\xBC" + kReset);
}

TEST(ReadBack, TwoNestedFramesLineUpAtSeventyNineColumns) {
  TempDir dir;
  StyleDraft draft;
  draft.name = "NEST";
  draft.frameCount = 2;
  const std::vector<std::string> outer = {"201", "187", "205", "205", "186", "186", "200", "188"};
  const std::vector<std::string> inner = {"218", "191", "196", "196", "179", "179", "192", "217"};
  for (std::size_t e = 0; e < 8; ++e) {
    draft.frames[0].elements[e].entry = outer[e];
    draft.frames[1].elements[e].entry = inner[e];
  }
  WriteStyleFile(draft);

  std::vector<std::string> rows = renderAdded(dir, "NEST");
  ASSERT_EQ(rows.size(), 8u);
  // Without colours every row shows its characters only: 79 of them, with
  // the reset sequence after all rows but the second top row.
  const std::string expected[] = {
      "\xC9" + std::string(77, '\xCD') + "\xBB" + kReset,
      "\xBA\xDA" + std::string(75, '\xC4') + "\xBF\xBA",
      "\xBA\xB3" + std::string("Hello") + std::string(70, ' ') + "\xB3\xBA" + kReset,
      "\xBA\xB3" + std::string("World") + std::string(70, ' ') + "\xB3\xBA" + kReset,
      "\xBA\xC0" + std::string(75, '\xC4') + "\xD9\xBA" + kReset,
      "\xC8" + std::string(77, '\xCD') + "\xBC" + kReset,
  };
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i + 2], expected[i]) << "row " << i + 2;
}
