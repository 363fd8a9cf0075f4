#pragma once
// The toolkit's sound cues, queued on the platform speaker.

// 540 Hz then 380 Hz, half a tick each: a refused key.
void ErrorTone();
// 50 Hz for 2 ticks: a title box too small to draw.
void LowBuzz();
// The standard 800 Hz beep of about a quarter second.
void Beep();
// A quick rising sweep, variants 1-4, seeded from the date and the time.
void Chirp(int variant);
