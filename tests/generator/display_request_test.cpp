// The one place where a request becomes a job: what it decides, and an
// engine that depends on the job alone, whatever the current folder.

#include "generator/display_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "generator_fixture.h"

namespace {

namespace fs = std::filesystem;

class DisplayRequestTest : public GeneratorTest {
 protected:
  void SetUp() override {
    dir.write("BULL.TXT", "one\r\ntwo\r\n");
    dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"<C>\"\r\n");
  }
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(DisplayRequestTest, TheJobCarriesTheLookAndTheTitleLinesTheRequestAsksFor) {
  const std::string centred = std::string(21, ' ') + "Owl" + std::string(21, ' ');
  TitleLines single;
  ::SetTitleLines(single, 2, centred);
  TitleLines earlier{"top", "middle", "bottom"};
  state.titleLines = earlier;
  const struct {
    const char* what;
    bool external;
    WriteMode mode;
    TitleChoice title;
    std::string bbsName;
    TitleLines lines;
  } cases[] = {
      {"a new display centres the name", false, WriteMode::New, TitleChoice::Single, centred, single},
      {"None keeps the run's lines", false, WriteMode::New, TitleChoice::None, centred, earlier},
      {"an added display keeps the name as it is", false, WriteMode::Added, TitleChoice::Kept, "Owl",
       earlier},
      {"an added display with a title frame", false, WriteMode::Added, TitleChoice::Single, "Owl", single},
      {"an external style as well", true, WriteMode::New, TitleChoice::Single, centred, single},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DisplayStyle style = c.external ? DisplayStyle(styleFile("ONE")) : DisplayStyle(InternalStyle{4});
    DisplayRequest asked = request(style, c.mode);
    asked.title = c.title;
    const DisplayJob made = job(asked);
    EXPECT_EQ(made.look.bbsName, c.bbsName);
    EXPECT_EQ(made.state.titleLines.top, c.lines.top);
    EXPECT_EQ(made.state.titleLines.middle, c.lines.middle);
    EXPECT_EQ(made.state.titleLines.bottom, c.lines.bottom);
    EXPECT_EQ(made.title, c.title);
    // The banner's decoration follows the kind of style; the external
    // style's text colour is the bulletin colour from now on.
    EXPECT_EQ(made.look.banner, ::ComposeBanner("BANNER", c.external ? BannerDecoration::External
                                                                     : BannerDecoration::Internal));
    EXPECT_EQ(made.look.footer, ::ComposeFooter("FOOTER"));
    EXPECT_EQ(made.look.bulletinColour, c.external ? "<C>" : "<X>");
    EXPECT_EQ(made.look.frameColour, "<F>");
    EXPECT_EQ(made.look.nameColour, "<N>");
  }
}

TEST_F(DisplayRequestTest, PathsAreMadeAbsoluteInTheWorkingFolderAndItsFilesAreKept) {
  fs::create_directory(dir.path() / "Out");
  dir.write("placardo.cfg", "");
  DisplayRequest asked = request(styleFile("one"), WriteMode::New);
  asked.bulletinFile = "bull.txt";
  asked.paths = {"OUT\\news.ans", "C:\\WC30\\BULL#.MON", ""};
  asked.listedStyleFiles = {at("TWIN.STY")};
  const DisplayJob made = job(asked);
  EXPECT_EQ(made.bulletinPath, at("BULL.TXT"));
  EXPECT_EQ(made.paths.ansi, at("Out/news.ans"));
  EXPECT_EQ(made.paths.mono, "/WC30/BULL#.MON");
  EXPECT_EQ(made.paths.text, "") << "fails as a file that cannot be created";
  EXPECT_EQ(made.keptPaths,
            (std::vector<std::string>{at("placardo.cfg"), at("PLSTYLE.CFG"), at("PLEDITOR.CFG"),
                                      at("PLACARDO.CFN"), at("PLCOLOR.SET"), at("TWIN.STY"), at("ONE.STY")}));
  // A variant for standard output or for nowhere has no path.
  asked.paths.text = "OUT\\news.txt";
  asked.variants = {VariantOutput::StandardOutput, VariantOutput::File, VariantOutput::None};
  const DisplayPaths streamed = job(asked).paths;
  EXPECT_EQ(streamed.ansi, at("Out/news.ans"));
  EXPECT_EQ(streamed.mono, "");
  EXPECT_EQ(streamed.text, "");
}

TEST_F(DisplayRequestTest, TheEngineWritesTheSameBytesFromAnyCurrentFolder) {
  title = TitleChoice::Double;
  const std::vector<DisplayStyle> styles = {InternalStyle{2}, InternalStyle{12}, styleFile("ONE")};
  for (const DisplayStyle& style : styles) {
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      const DisplayJob made = job(style, mode);
      const auto written = [&] {
        for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"}) dir.write(name, "old\r\n");
        MakeDisplay(made);
        std::map<std::string, std::string> files;
        for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"}) files[name] = dir.read(name);
        return files;
      };
      const auto here = written();
      // Elsewhere: a folder with display files and settings of its own.
      TempDir elsewhere;
      for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT", "BULL.TXT", "ONE.STY", "PLACARDO.CFG"})
        elsewhere.write(name, "elsewhere\r\n");
      EXPECT_EQ(written(), here);
      for (const auto& entry : fs::directory_iterator(elsewhere.path()))
        EXPECT_EQ(elsewhere.read(entry.path().filename().string()), "elsewhere\r\n") << entry.path();
    }
  }
}

TEST(PathInFolder, TellsAPathBelowTheFolderFromIt) {
  EXPECT_EQ(PathInFolder("/srv/bbs/OUT/BULL.ANS", "/srv/bbs"), "OUT/BULL.ANS");
  EXPECT_EQ(PathInFolder("/srv/bbs/OUT/BULL.ANS", "/srv/bbs/"), "OUT/BULL.ANS");
  EXPECT_EQ(PathInFolder("/srv/bbsother/X", "/srv/bbs"), "/srv/bbsother/X");
  EXPECT_EQ(PathInFolder("/srv/bbs", "/srv/bbs"), "/srv/bbs");
  EXPECT_EQ(PathInFolder("/dev/full", "/srv/bbs"), "/dev/full");
  EXPECT_EQ(PathInFolder("", "/srv/bbs"), "");
  EXPECT_EQ(PathInFolder("/OUT.ANS", "/"), "OUT.ANS");
}

}  // namespace
