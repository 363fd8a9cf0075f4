#include "shell/generation_state.h"

GenerationState& TheGenerationState() {
  static GenerationState state;
  return state;
}

void ResetGenerationState() { TheGenerationState() = GenerationState(); }
