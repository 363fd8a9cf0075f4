#pragma once
// A new style from the frame count to the saved file.

// The frame-count menu; a count chosen starts CreateStyle.
void chooseFrameCount();

// Name entry, frame definition, blackboard and save for a style of
// frameCount frames. Returns to the main menu when the style is saved or the
// name or the first corner is left empty.
void CreateStyle(int frameCount);

// The draft as read from a style file, straight on the blackboard as after
// the last frame's confirmation: every window closed, the screen black; then
// "Modify Frame" and "Save It" as for a new style. Returns to the main menu
// as CreateStyle does.
void ModifyOpenedStyle();
