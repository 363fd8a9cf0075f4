#pragma once
// Start-of-run state of the keyboard layer, for ResetToolkit.

// Empties the key buffer and removes every hot-key binding.
void ResetKeyboard();
