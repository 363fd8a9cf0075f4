#pragma once
// The About letter and the F1 help window.

#include <array>
#include <string>
#include <vector>

// The thank-you letter: ten lines, a closing word and a signature, each
// 67 characters wide.
const std::array<std::string, 12>& AboutLetter();

// The short guide of the help window: the keys and the steps of a new
// style, one line per window row (at most 17), each 76 characters wide.
const std::vector<std::string>& HelpGuide();

// The About screen: the letter in a window until Esc.
void showAbout();
// The F1 hot-key window: the About window's frame with the help title and
// the guide.
void showHelp();
