#include "generator/generate_display.h"

// Placeholder until the interactive Generate command is in place.
void GenerateDisplay() {}
