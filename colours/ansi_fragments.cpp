#include "colours/ansi_fragments.h"

std::string AnsiSequence(std::string_view foregroundCode, std::string_view backgroundCode) {
  std::string sequence(kAnsiEscape);
  sequence += foregroundCode;
  sequence += backgroundCode;
  return sequence;
}
