#pragma once
// Which vector instructions the byte scanners of the program use: the best
// this processor has, or a lower level that a test or a benchmark installs
// for a while, so that every level runs on the same inputs.

enum class VectorLevel {
  Scalar,  // plain C++: any processor
  Sse2,    // 16 bytes at a time: every x86-64 processor
  Avx2,    // 32 bytes at a time, where the processor has it
};

// The level the scanners use now: the best the processor has, unless a
// VectorLevelOverride is in force.
VectorLevel CurrentVectorLevel();
// Whether this processor (and this build) can run `level`.
bool VectorLevelAvailable(VectorLevel level);
// A name for messages and benchmark labels: "scalar", "SSE2", "AVX2".
const char* VectorLevelName(VectorLevel level);

// Puts `level` in force for the scanners until it goes out of scope, and
// then the level before it again. `level` must be available.
class VectorLevelOverride {
 public:
  explicit VectorLevelOverride(VectorLevel level);
  ~VectorLevelOverride();
  VectorLevelOverride(const VectorLevelOverride&) = delete;
  VectorLevelOverride& operator=(const VectorLevelOverride&) = delete;

 private:
  VectorLevel before_;
};
