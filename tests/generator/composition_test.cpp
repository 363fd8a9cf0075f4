#include <gtest/gtest.h>

#include "generator/display_composition.h"
#include "generator_fixture.h"
#include "platform/process/failure.h"
#include "row_notation.h"

namespace {

using Composition = GeneratorTest;

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

TEST_F(Composition, BannerIsCentredWithHalvesRoundedToEven) {
  struct Case {
    std::string banner;
    BannerDecoration decoration;
    std::size_t left;  // blanks before the decorated banner
  };
  const Case cases[] = {
      {"Hot Off The Keyboard!", BannerDecoration::Internal, 24},  // L = 31, 24.5 -> 24
      {std::string(19, 'b'), BannerDecoration::Internal, 26},     // L = 29, 25.5 -> 26
      {std::string(20, 'b'), BannerDecoration::External, 25},     // L = 30, 25
      {"", BannerDecoration::Internal, 35},                       // L = 10
      {std::string(64, 'b'), BannerDecoration::External, 3},      // L = 74, the longest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    settings.banner = c.banner;
    ComposeBanner(c.decoration);
    const std::string decorated = c.decoration == BannerDecoration::Internal
                                      ? " \xAE\xAE- " + c.banner + " -\xAF\xAF "
                                      : Blanks(5) + c.banner + Blanks(5);
    EXPECT_EQ(settings.banner, Blanks(c.left) + decorated + Blanks(79 - c.left - decorated.size()));
  }
}

TEST_F(Composition, BannerTooLongToCentreFailsAndStaysAsItWas) {
  const std::string banner(65, 'b');  // D = 75
  for (BannerDecoration decoration : {BannerDecoration::Internal, BannerDecoration::External}) {
    settings.banner = banner;
    try {
      ComposeBanner(decoration);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), kBannerTooLongFailure);
    }
    EXPECT_EQ(settings.banner, banner);
  }
}

TEST_F(Composition, FooterIsCentredOrCutOrLeftAlone) {
  struct Case {
    std::string footer;
    std::string composed;
  };
  const Case cases[] = {
      {"> Placardo <", Blanks(31) + " [ > Placardo < ] " + Blanks(30)},  // L = 18, n = 31
      {"", ""},
      {" ", " "},
      {std::string(73, 'f'), " [ " + std::string(73, 'f') + " ] "},  // L = 79, n = 0.5 -> 0: D cut to 79
      {std::string(80, 'f'), (" [ " + std::string(80, 'f')).substr(0, 79)},
      {std::string(72, 'f'), "  [ " + std::string(72, 'f') + " ] "},  // L = 78, n = 1: 79 in all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.footer);
    settings.footer = c.footer;
    ComposeFooter();
    EXPECT_EQ(settings.footer, c.composed);
  }
}

TEST_F(Composition, BbsNameIsCentredInFortyFiveColumns) {
  const struct {
    std::string name;
    std::string centred;
  } cases[] = {
      {"0123456789", Blanks(18) + "0123456789" + Blanks(17)},
      {"0123456789A", Blanks(17) + "0123456789A" + Blanks(17)},
      {"", Blanks(45)},
      {std::string(44, 'n'), " " + std::string(44, 'n')},
      {std::string(50, 'n'), std::string(45, 'n')},
  };
  for (const auto& c : cases) {
    settings.bbsName = c.name;
    CentreBbsName();
    EXPECT_EQ(settings.bbsName, c.centred);
  }
}

TEST_F(Composition, TitleLinesOfTheSixFrames) {
  settings.bbsName = "Owl";
  CentreBbsName();
  const Pieces n{{"N", settings.bbsName}};
  const struct {
    int choice;
    const char* top;
    const char* middle;
    const char* bottom;
  } frames[] = {
      {1, "218, 196x77, 191", "179, 176x15, 32, N, 32, 176x15, 179", "192, 196x77, 217"},
      {2, "218, 196x77, 191", "179, 32x16, N, 32x16, 179", "192, 196x77, 217"},
      {3, "201, 205x77, 187", "186, 32x16, N, 32x16, 186", "200, 205x77, 188"},
      {4, "219, 223x77, 219", "219, 32x16, N, 32x16, 219", "223x79"},
      {5, "177x79", "177, 32x16, N, 32x16, 177", "177x79"},
      {6, "17, 205x77, 16", "17, 32x16, N, 32x16, 16", "17, 205x77, 16"},
  };
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.choice);
    SetTitleLines(frame.choice);
    EXPECT_EQ(state.titleLines.top, Row(frame.top, n));
    EXPECT_EQ(state.titleLines.middle, Row(frame.middle, n));
    EXPECT_EQ(state.titleLines.bottom, Row(frame.bottom, n));
    EXPECT_EQ(state.titleLines.middle.size(), 79u);
  }
}

}  // namespace
