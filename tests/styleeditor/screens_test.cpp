#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "styleeditor/blackboard.h"
#include "styleeditor/character_chart.h"
#include "styleeditor/define_frames.h"
#include "styleeditor/info_screens.h"
#include "styleeditor/wallpaper.h"
#include "support/harness.h"

TEST(ElementMenus, ItemsForOneThreeAndFiveFrames) {
  using Items = std::vector<std::string>;
  const Items elements10 = {"T L Corner", "T R Corner", "T Line    ", "B Line    ",
                            "L Vert    ", "R Vert    ", "B L Corner", "B R Corner"};
  Items one = elements10;
  one.insert(one.end(), {"Text Color", "End       "});
  EXPECT_EQ(ElementMenuItems(1, 1), one);

  Items elements12;
  for (const std::string& item : elements10) elements12.push_back(item + "  ");
  struct Case {
    int frame;
    int count;
    Items tail;
  };
  const Case cases[] = {
      {1, 3, {"Text Color  ", "Frame 2     ", "Frame 3     "}},
      {2, 3, {"Frame 1     ", "Frame 3     "}},
      {3, 3, {"Frame 1     ", "Frame 2     ", "End         "}},
      {1, 5, {"Text Color  ", "Frame 2     ", "Frame 3     ", "Frame 4     ", "Frame 5     "}},
      {3, 5, {"Frame 1     ", "Frame 2     ", "Frame 4     ", "Frame 5     "}},
      {5, 5, {"Frame 1     ", "Frame 2     ", "Frame 3     ", "Frame 4     ", "End         "}},
  };
  for (const Case& c : cases) {
    Items expected = elements12;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(ElementMenuItems(c.frame, c.count), expected) << c.frame << "/" << c.count;
  }
  EXPECT_EQ(ElementMenuTitle(2, 3), "Frame 2/3");
}

TEST(FrameHeadings, FollowTheFramesPlace) {
  EXPECT_EQ(FrameHeading(1, 1), "FRAME Definition - Single Frame");
  EXPECT_EQ(FrameHeading(1, 2), "FRAME Definition - OUTER Frame");
  EXPECT_EQ(FrameHeading(2, 2), "FRAME Definition - INNER Frame");
  EXPECT_EQ(FrameHeading(1, 4), "FRAME Definition - OUTER Frame ");
  EXPECT_EQ(FrameHeading(2, 5), "FRAME Definition - 2nd Frame  ");
  EXPECT_EQ(FrameHeading(3, 5), "FRAME Definition - 3rd Frame  ");
  EXPECT_EQ(FrameHeading(4, 5), "FRAME Definition - 4th Frame  ");
  EXPECT_EQ(FrameHeading(5, 5), "FRAME Definition - INNER Frame");
}

TEST(CharacterChart, SeventeenLinesOfSeventyFiveCharacters) {
  const auto& lines = CharacterChartLines();
  for (const std::string& line : lines) EXPECT_EQ(line.size(), kChartWidth);
  EXPECT_EQ(Cp437StringToUtf8(lines[0]).substr(0, 3), "╔");
  EXPECT_EQ(static_cast<unsigned char>(lines[0][25]), 194);  // ┬
  EXPECT_EQ(static_cast<unsigned char>(lines[5][25]), 216);  // ╪
  EXPECT_EQ(lines[2].substr(1, 7), " \xC9 201 ");
  EXPECT_EQ(lines[7].substr(51, 5), "\x7F 127");
  EXPECT_EQ(lines[11],
            "\xB3 \x01 1  \x02 2  \x03 3  \x04  4    \xB3 VixoStyle Character    \xB3"
            "\xEC 236 \xED 237 \xEE 238 \xF0 240\xB3");
  EXPECT_EQ(lines[12].substr(1, 24), " \x05 5  \x06 6  \x11 17 \x10 16    ");
  EXPECT_EQ(lines[13].substr(1, 24), " \x1E 30 \x1F 31" + std::string(14, ' '));
  EXPECT_EQ(lines[15].substr(51, 23), "\xFE 254 \xFF 255 (Blank)    ");
  EXPECT_EQ(Cp437StringToUtf8(lines[16]),
            "╚────────────────────────┴────────────────────────┴───────────────────────╝");
}

TEST(CharacterChart, EveryTableCharacterStandsBesideItsNumber) {
  const int listed[] = {201, 205, 203, 187, 186, 204, 206, 185, 200, 202, 188, 214, 196, 210, 183, 199, 215,
                        182, 211, 208, 189, 218, 194, 191, 195, 179, 197, 180, 192, 193, 217, 213, 209, 184,
                        198, 216, 181, 212, 207, 190, 219, 220, 223, 221, 222, 254, 176, 177, 178, 127, 157,
                        169, 170, 174, 175, 225, 226, 227, 228, 229, 231, 232, 233, 234, 235, 236, 237, 238,
                        240, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 255};
  std::string chart;
  for (const std::string& line : CharacterChartLines()) chart += line;
  for (int code : listed) {
    std::string glyph(1, static_cast<char>(code));
    std::string number = std::to_string(code);
    bool found = chart.find(glyph + " " + number) != std::string::npos ||
                 chart.find(glyph + number) != std::string::npos;
    EXPECT_TRUE(found) << code;
  }
}

TEST(Wording, BannerWallpaperAndLetterFitTheirPlaces) {
  EXPECT_EQ(std::string(kMakersBanner).size(), 22u);
  EXPECT_EQ(WallpaperLine().size(), 78u);
  EXPECT_EQ(WallpaperLine().substr(0, 27), std::string(" ") + kMakersBanner + "    ");
  for (const std::string& line : AboutLetter()) {
    EXPECT_EQ(line.size(), 67u);
    EXPECT_NE(line.back(), '\0');
  }
}
