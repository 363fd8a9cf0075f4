#pragma once
// The blackboard: the style drawn large in its colours, the element menus
// that colour it, and the choice between modifying the frames and saving.

#include <string>
#include <vector>

// The whole step on the black screen: title bar, element menus, then
// "Modify Frame" or "Save It". "Modify Frame" runs the frame definition over
// the title bar, and the blackboard again once the frames are confirmed; a
// cancel there returns (to the main menu) with the title bar closed. "Save
// It" writes the file, clears the screen and draws the wallpaper again. A
// save the file system refuses is reported and the choice is offered again.
void showBlackboard(int frameCount);

// Draws all five frames of the draft and the "Text Color" sample, each
// element in its own colour.
void drawBlackboard();

// The element menus of frames 1 to frameCount, starting with frame 1, until
// "End" in the last frame's menu.
void colourFrames(int frameCount);

// The item texts of frame `frame`'s menu in a style of frameCount frames.
std::vector<std::string> ElementMenuItems(int frame, int frameCount);
// Its title, "Frame 2/3".
std::string ElementMenuTitle(int frame, int frameCount);
