#include <gtest/gtest.h>

#include <vector>

#include "generator/external_styles.h"
#include "generator_fixture.h"

namespace {

// Keeps what the engine reports and stops after `stopAfter` lines (0: never).
class Listener : public GenerationObserver {
 public:
  explicit Listener(long stopAfter = 0) : stopAfter_(stopAfter) {}
  bool lineWritten(long lines) override {
    counts.push_back(lines);
    return stopAfter_ == 0 || lines < stopAfter_;
  }
  void finished(long lines) override { finishedWith.push_back(lines); }
  void lineCut(long line, std::size_t lost) override { cuts.push_back({line, lost}); }

  std::vector<long> counts;
  std::vector<std::pair<long, std::size_t>> cuts;
  std::vector<long> finishedWith;

 private:
  long stopAfter_;
};

class ObserverTest : public GeneratorTest {
 protected:
  void SetUp() override {
    dir.write("BULL.TXT", "one\r\ntwo\r\nthree\r\n");
    dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n");
    for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"}) dir.write(name, "old\r\n");
  }
  std::vector<DisplayStyle> styles() const { return {InternalStyle{2}, InternalStyle{12}, styleFile("ONE")}; }
};

TEST_F(ObserverTest, HearsEveryLineAndTheEnd) {
  for (const DisplayStyle& style : styles()) {
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      Listener listener;
      MakeDisplay(job(style, mode), listener);
      EXPECT_EQ(listener.counts, (std::vector<long>{1, 2, 3}));
      EXPECT_EQ(listener.finishedWith, std::vector<long>{3});
    }
  }
}

TEST_F(ObserverTest, StoppingLeavesEveryFileAsItWas) {
  for (const DisplayStyle& style : styles()) {
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      Listener listener(2);
      EXPECT_THROW(MakeDisplay(job(style, mode), listener), GenerationStopped);
      EXPECT_EQ(listener.counts, (std::vector<long>{1, 2}));
      EXPECT_TRUE(listener.finishedWith.empty());
      for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"}) EXPECT_EQ(dir.read(name), "old\r\n") << name;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5) << "no file left over";
    }
  }
}

}  // namespace

TEST_F(ObserverTest, HearsEveryLineCutAtTheStylesWidthWithWhatItLoses) {
  dir.write("TWO.STY",
            "2\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n\"t\"\r\n\"l\"\r\n\"r\"\r\n\"b\"\r\n");
  // The text width of every style: the number of its label.
  const struct {
    DisplayStyle style;
    std::size_t width;
  } cases[] = {
      {InternalStyle{1}, 79},  {InternalStyle{2}, 69},  {InternalStyle{3}, 76},  {InternalStyle{4}, 75},
      {InternalStyle{5}, 75},  {InternalStyle{6}, 75},  {InternalStyle{7}, 75},  {InternalStyle{8}, 73},
      {InternalStyle{9}, 73},  {InternalStyle{10}, 67}, {InternalStyle{11}, 79}, {InternalStyle{12}, 73},
      {InternalStyle{13}, 77}, {InternalStyle{14}, 79}, {styleFile("ONE"), 77},  {styleFile("TWO"), 75},
  };
  for (const auto& c : cases) {
    const std::size_t w = c.width;
    // Line 1 fits exactly, line 2 loses 3, line 3 is short, line 4 comes in
    // two pieces of which the first is cut; the colour sequence of line 5
    // takes no column, the tab of line 6 eight.
    dir.write("BULL.TXT", std::string(w, 'a') + "\r\n" + std::string(w + 3, 'b') + "\r\nshort\r\n" +
                              std::string(300, 'c') + "\r\n\x1b[1;31m" + std::string(w, 'd') + "\r\n\t" +
                              std::string(w - 7, 'e') + "\r\n");
    Listener listener;
    MakeDisplay(job(c.style, WriteMode::New), listener);
    const std::vector<std::pair<long, std::size_t>> expected = {{2, 3}, {4, 255 - w}, {6, 1}};
    EXPECT_EQ(listener.cuts, expected) << "width " << w;
    EXPECT_EQ(listener.counts.size(), 7u);
  }
}
