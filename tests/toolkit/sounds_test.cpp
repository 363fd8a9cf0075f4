#include <gtest/gtest.h>

#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/sounds.h"

TEST(Sounds, FixedCues) {
  Harness harness;
  ErrorTone();
  LowBuzz();
  Beep();
  ASSERT_EQ(harness.soundNames(), (std::vector<std::string>{"error", "buzz", "beep"}));
  EXPECT_EQ(harness.sounds()[0].tones, (std::vector<Tone>{{540, 0.5}, {380, 0.5}}));
  EXPECT_EQ(harness.sounds()[1].tones, (std::vector<Tone>{{50, 2.0}}));
  ASSERT_EQ(harness.sounds()[2].tones.size(), 1u);
  EXPECT_EQ(harness.sounds()[2].tones[0].hertz, 800);
}

TEST(Sounds, ChirpSweepsUpToItsLimitInItsStepRange) {
  struct Variant {
    int number, limit, base;
  };
  for (const Variant v : {Variant{1, 1000, 75}, Variant{2, 5000, 100}, Variant{3, 8000, 200},
                          Variant{4, 20000, 400}}) {
    for (long seconds : {0L, 1L, 4321L, 86399L}) {
      Harness harness;
      harness.clock().setMonth(static_cast<int>(seconds % 12) + 1);
      harness.clock().setSecondsSinceMidnight(seconds);
      Chirp(v.number);
      ASSERT_EQ(harness.soundNames(), (std::vector<std::string>{"chirp"}));
      const std::vector<Tone>& tones = harness.sounds()[0].tones;
      ASSERT_GE(tones.size(), 2u);
      const int step = tones[1].hertz - tones[0].hertz;
      EXPECT_GE(step, v.base + 1);
      EXPECT_LE(step, v.base + 25);
      EXPECT_EQ(tones.front().hertz, 37);
      EXPECT_LE(tones.back().hertz, v.limit + 37);
      EXPECT_GT(tones.back().hertz + step, v.limit + 37);
      for (const Tone& tone : tones) EXPECT_DOUBLE_EQ(tone.ticks, 0.1);
    }
  }
}

TEST(Sounds, ChirpIsTheSameForTheSameSeed) {
  std::vector<Tone> first;
  {
    Harness harness;
    harness.clock().setMonth(5);
    harness.clock().setSecondsSinceMidnight(100);
    Chirp(1);
    first = harness.sounds()[0].tones;
    EXPECT_GE(first.size(), 11u);
    EXPECT_LE(first.size(), 14u);
  }
  Harness harness;
  harness.clock().setMonth(4);
  harness.clock().setSecondsSinceMidnight(101);  // same seed: 4 + 101 = 5 + 100
  Chirp(1);
  EXPECT_EQ(harness.sounds()[0].tones, first);
}
