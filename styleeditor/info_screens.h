#pragma once
// The About letter and the F1 help window.

#include <array>
#include <string>

// The thank-you letter: ten lines, a closing word and a signature, each
// 67 characters wide.
const std::array<std::string, 12>& AboutLetter();

// The About screen: the letter in a window until Esc.
void showAbout();
// The F1 hot-key window: the About window's frame with the help title.
void showHelp();
