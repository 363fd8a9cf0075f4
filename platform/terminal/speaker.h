#pragma once
// The speaker: sound cues are lists of tones. Nothing here can play a real
// tone on a terminal; each cue becomes one terminal bell (unless sound is
// switched off). Tests install a speaker of their own that keeps the cues.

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
  virtual ~Speaker() = default;
  // Plays a cue: the installed backend rings its bell for it when sound is on.
  virtual void play(const SoundCue& cue);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};
