#pragma once
// A speaker that keeps every cue it is asked to play, for tests to read,
// and rings the installed backend's bell like the real one.

#include <vector>

#include "platform/terminal/speaker.h"

class RecordingSpeaker : public Speaker {
 public:
  void play(const SoundCue& cue) override {
    played_.push_back(cue);
    Speaker::play(cue);
  }
  const std::vector<SoundCue>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

 private:
  std::vector<SoundCue> played_;
};
