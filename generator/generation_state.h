#pragma once
// The generation state that lives for the whole program run and is never
// saved: the title lines of the last new display with a title frame, the
// None choice of the current Generate command, and the Comp. Paper phase.

#include <string>

struct GenerationState {
  std::string titleTop;  // empty until a title frame is chosen
  std::string titleMiddle;
  std::string titleBottom;
  bool titleNone = false;  // set false at the start of every Generate command
  int paperPhase = 0;      // 0 at program start, then 1 or 2; never reset
};

GenerationState& TheGenerationState();
// Back to the program-start state. For tests.
void ResetGenerationState();
