#pragma once
// Entry of the frames' border characters, frame by frame from the outermost,
// with a small drawing of every frame beside the fields.

#include <string>

enum class FrameEntry { Confirmed, Cancelled };

// Asks the eight character numbers of frames 1 to frameCount of the draft,
// offering the current entries as defaults, in the character window over the
// caller's window (the name window, or the blackboard's title bar).
// Cancelled (empty or one-blank first corner of frame 1): the character
// window is closed, and the caller's window goes when the caller returns.
// Confirmed: every open window is closed and the screen is cleared to black.
FrameEntry defineFrames(int frameCount);

// Draws all five frames of the draft, as characters, in the print colour in
// rows 13-23, columns 50-70.
void drawMiniPreview();

// The heading over frame `frame`'s fields in a style of frameCount frames.
std::string FrameHeading(int frame, int frameCount);
