#pragma once
// What `placardo --help` and `placardo --version` print.

#include <string>

// The usage of every form and option, ending with a line end.
std::string PlacardoHelpText();

// "placardo 2.2" and a line end.
std::string PlacardoVersionText();
