#pragma once
// The bytes of a bulletin text that end a run of plain characters, found in
// one vectorised pass over a whole buffer load: the bulletin reader then
// cuts its lines from their positions instead of looking at every byte.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/text/vector_instructions.h"

// Which bytes end a plain run.
enum class RunEnds {
  // Control characters (0-31: line ends, Ctrl-Z, tabs, Ctrl-A, ESC ...),
  // "|" and "@" (with which board codes begin).
  Codes,
  // The same and every byte from 128 up: a text whose encoding is not
  // decided yet.
  CodesAndHighBytes,
};

// One bit per byte of `bytes` (bit i % 64 of word i / 64), set for every
// byte that ends a plain run; `marks` is resized to (size + 63) / 64 words,
// and the bits past `size` are clear. `level` picks the instructions (all
// give the same marks).
void MarkRunEnds(const char* bytes, std::size_t size, RunEnds ends, std::vector<std::uint64_t>& marks,
                 VectorLevel level = CurrentVectorLevel());
