#pragma once
// Telling the user that the style file could not be written.

#include <string>

// The words for a failure number, as in the error window.
std::string FailureWords(int number);

// A message window with the failure's words; waits for Esc.
void showSaveFailure(int number);
