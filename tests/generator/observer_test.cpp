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

  std::vector<long> counts;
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
  std::vector<DisplayStyle> styles() const {
    return {InternalStyle{2}, InternalStyle{12}, ReadStyleFile("ONE")};
  }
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
