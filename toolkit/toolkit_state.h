#pragma once
// Puts every piece of toolkit state back to how a program starts: empty
// window stack (placardo's capacities), overwrite typing, normal colours 14
// on 1, no hot keys, empty key buffer, empty menu settings, placardo's line
// editor, the display look (colour or monochrome) of the installed backend.
// Used by tests between cases.
void ResetToolkit();
