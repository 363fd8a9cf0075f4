// The display files of a generation as a set: never written over a file the
// program reads or onto its terminal, put in place together or not at all,
// and never mixed with a second generation into the same files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "generator/external_styles.h"
#include "generator_fixture.h"
#include "platform/process/failure.h"
#include "support/child_run.h"
#include "support/pseudo_terminal.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Every entry of the folder with its bytes ("<dir>" for a folder).
std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_regular_file() ? dir.read(name) : "<dir>";
  }
  return files;
}

// Calls `atLine` once the given line has been written.
class AtLine : public GenerationObserver {
 public:
  AtLine(long line, std::function<void()> atLine) : line_(line), atLine_(std::move(atLine)) {}
  bool lineWritten(long lines) override {
    if (lines == line_) atLine_();
    return true;
  }

 private:
  long line_;
  std::function<void()> atLine_;
};

class DisplaySetTest : public GeneratorTest {
 protected:
  void SetUp() override {
    std::string bulletin;
    for (int i = 0; i < 100; ++i) bulletin += "Line " + std::to_string(i) + " of the news\r\n";
    dir.write("BULL.TXT", bulletin);
    dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n");
    for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"})
      dir.write(name, std::string("old ") + name + "\r\n");
    TheSettings() = settings;
    writeBbsFile();
    writeColourFile();
  }

  int failureOf(const DisplayJob& job, GenerationObserver& observer) {
    try {
      MakeDisplay(job, observer);
      return 0;
    } catch (const Failure& failure) {
      return failure.number();
    }
  }
  int failureOf(const DisplayJob& job) {
    GenerationObserver quiet;
    return failureOf(job, quiet);
  }
};

TEST_F(DisplaySetTest, NoDisplayIsWrittenOverTheProgramsFilesOrOntoItsTerminal) {
  const PseudoTerminal pseudoTerminal;
  const std::string terminal = pseudoTerminal.terminalPath();
  // The terminal is the program's own screen, as the full-screen program's
  // is: a display there would garble it.
  const StandardInputOn own(pseudoTerminal.terminalFd());
  const DisplayStyle external = styleFile("ONE");
  struct Case {
    std::string path;
    bool externalOnly;  // refused as the style file in use
  };
  const Case cases[] = {{"PLACARDO.CFG", false},
                        {"plcolor.set", false},
                        {".\\PLACARDO.CFN", false},
                        {terminal, false},
                        {"one.sty", true}};
  for (const Case& c : cases) {
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      for (int variant = 0; variant < 3; ++variant) {
        DisplayRequest request =
            this->request(c.externalOnly || variant == 1 ? external : DisplayStyle(InternalStyle{4}), mode);
        // An external style writes the ANSI file only.
        if (std::holds_alternative<ExternalStyle>(request.style) && variant != 1) continue;
        std::string& path = variant == 0   ? request.paths.mono
                            : variant == 1 ? request.paths.ansi
                                           : request.paths.text;
        path = c.path;
        const auto before = Contents(dir);
        EXPECT_EQ(failureOf(job(request)), 75) << c.path << " variant " << variant;
        EXPECT_EQ(Contents(dir), before) << c.path;
      }
    }
  }
}

TEST_F(DisplaySetTest, ASetThatCannotBePutInPlaceLeavesTheOldSet) {
  for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
    fs::remove_all("OUT.TXT");
    const auto before = Contents(dir);
    // While the display is written, the TEXT file's name becomes a folder:
    // MONO and ANSI are put in place, TEXT cannot be.
    AtLine blocker(100, [] { fs::create_directories("OUT.TXT/inside"); });
    EXPECT_NE(failureOf(job(InternalStyle{4}, mode), blocker), 0);
    auto after = Contents(dir);
    EXPECT_EQ(after.erase("OUT.TXT"), 1u);
    auto expected = before;
    expected.erase("OUT.TXT");
    EXPECT_EQ(after, expected) << (mode == WriteMode::New ? "new" : "added");
  }
}

TEST_F(DisplaySetTest, TwoGenerationsAtOnceBothArriveWhole) {
  const auto old = Contents(dir);
  // The first is half-way when the second starts, and goes on only once the
  // second is seen waiting.
  ChildEvent firstHalfWay;
  ChildEvent firstGoesOn;
  const pid_t first = StartChild([&] {
    AtLine halfWay(50, [&] {
      firstHalfWay.happened();
      firstGoesOn.awaited(10000);
    });
    return failureOf(job(InternalStyle{4}, WriteMode::Added), halfWay);
  });
  ASSERT_TRUE(firstHalfWay.awaited(10000));
  const pid_t second = StartChild([this] { return failureOf(job(InternalStyle{4}, WriteMode::Added)); });
  EXPECT_TRUE(e2e::Eventually([&] { return AsleepInAWait(second); }, std::chrono::seconds(10)));
  firstGoesOn.happened();
  EXPECT_EQ(WaitForChildEnd(first, 10000).status, 0);
  EXPECT_EQ(WaitForChildEnd(second, 10000).status, 0);
  const auto together = Contents(dir);

  // The same two additions one after the other.
  for (const auto& [name, bytes] : old) dir.write(name, bytes);
  MakeDisplay(job(InternalStyle{4}, WriteMode::Added));
  MakeDisplay(job(InternalStyle{4}, WriteMode::Added));
  EXPECT_EQ(together, Contents(dir));
  EXPECT_NE(together, old);
}

TEST_F(DisplaySetTest, EachVariantGoesToItsFileToStandardOutputOrNowhere) {
  // The bytes of the whole set written as files, then the same display with
  // one variant sent elsewhere: standard output gets that variant's bytes,
  // nowhere leaves its file as it was; the others come out the same.
  const auto old = Contents(dir);
  for (const DisplayStyle& style : {DisplayStyle(InternalStyle{4}), DisplayStyle(styleFile("ONE"))}) {
    for (const auto& [name, bytes] : old) dir.write(name, bytes);
    MakeDisplay(job(style, WriteMode::New));
    const auto whole = Contents(dir);
    const bool external = std::holds_alternative<ExternalStyle>(style);
    for (int variant = 0; variant < 3; ++variant) {
      if (external && variant != 1) continue;
      const std::string name = variant == 0 ? "OUT.MON" : variant == 1 ? "OUT.ANS" : "OUT.TXT";
      for (VariantOutput output : {VariantOutput::StandardOutput, VariantOutput::None}) {
        SCOPED_TRACE(name + (output == VariantOutput::None ? " nowhere" : " to standard output"));
        for (const auto& [file, bytes] : old) dir.write(file, bytes);
        DisplayRequest request = this->request(style, WriteMode::New);
        (variant == 0   ? request.variants.mono
         : variant == 1 ? request.variants.ansi
                        : request.variants.text) = output;
        // Standard output into a file of the test's own for the while.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        const int captured = ::open((dir.path() / "STDOUT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(captured, STDOUT_FILENO);
        ::close(captured);
        const int failure = failureOf(job(request));
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        EXPECT_EQ(failure, 0);
        auto expected = whole;
        expected[name] = old.at(name);
        expected["STDOUT"] = output == VariantOutput::StandardOutput ? whole.at(name) : "";
        EXPECT_EQ(Contents(dir), expected);
        fs::remove(dir.path() / "STDOUT");
      }
    }
  }
}

}  // namespace
