#include "toolkit/sounds.h"

#include <cstdint>
#include <random>

#include "platform/terminal/runtime.h"

namespace {

void Queue(const char* name, std::vector<Tone> tones) {
  TheSpeaker().play(SoundCue{name, std::move(tones)});
}

struct ChirpRange {
  int limit;
  int base;
};

}  // namespace

void ErrorTone() { Queue("error", {{540, 0.5}, {380, 0.5}}); }

void LowBuzz() { Queue("buzz", {{50, 2.0}}); }

// About a quarter second at 18.2 ticks per second.
void Beep() { Queue("beep", {{800, 4.5}}); }

void Chirp(int variant) {
  static constexpr ChirpRange kRanges[4] = {{1000, 75}, {5000, 100}, {8000, 200}, {20000, 400}};
  if (variant < 1 || variant > 4) return;
  const ChirpRange range = kRanges[variant - 1];
  const auto seed = static_cast<std::uint32_t>(TheClock().month() + TheClock().secondsSinceMidnight());
  // mt19937 gives the same sequence for a seed on every standard library.
  std::mt19937 generator(seed);
  const double random = static_cast<double>(generator()) / 4294967296.0;
  const int step = static_cast<int>(random * 25) + range.base + 1;
  std::vector<Tone> tones;
  for (int f = 0; f <= range.limit; f += step) tones.push_back({f + 37, 0.1});
  Queue("chirp", std::move(tones));
}
