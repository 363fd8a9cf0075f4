#include "platform/text/vector_instructions.h"

#include <cassert>

namespace {

VectorLevel BestLevel() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2") ? VectorLevel::Avx2 : VectorLevel::Sse2;
#else
  return VectorLevel::Scalar;
#endif
}

// Asked of the processor once; tests install lower levels over it.
VectorLevel& LevelInForce() {
  static VectorLevel level = BestLevel();
  return level;
}

}  // namespace

VectorLevel CurrentVectorLevel() { return LevelInForce(); }

bool VectorLevelAvailable(VectorLevel level) {
  static const VectorLevel best = BestLevel();
  return static_cast<int>(level) <= static_cast<int>(best);
}

const char* VectorLevelName(VectorLevel level) {
  switch (level) {
    case VectorLevel::Scalar:
      return "scalar";
    case VectorLevel::Sse2:
      return "SSE2";
    case VectorLevel::Avx2:
      return "AVX2";
  }
  return "scalar";
}

VectorLevelOverride::VectorLevelOverride(VectorLevel level) : before_(LevelInForce()) {
  assert(VectorLevelAvailable(level));
  LevelInForce() = level;
}

VectorLevelOverride::~VectorLevelOverride() { LevelInForce() = before_; }
