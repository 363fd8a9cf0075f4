#pragma once
// The speaker: sound cues are queued as lists of tones. Nothing here can play
// a real tone on a terminal; each cue becomes one terminal bell (unless sound
// is switched off), and tests read the queue of cues requested.

#include <string>
#include <vector>

struct Tone {
  int hertz = 0;
  double ticks = 0;  // clock ticks of 1/18.2 second
  friend bool operator==(const Tone&, const Tone&) = default;
};

struct SoundCue {
  std::string name;  // "error", "chirp", "buzz", "beep"
  std::vector<Tone> tones;
};

class Speaker {
 public:
  // Queues a cue; the installed backend rings its bell for it when sound is on.
  void play(const SoundCue& cue);
  const std::vector<SoundCue>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

 private:
  std::vector<SoundCue> played_;
  bool enabled_ = true;
};
