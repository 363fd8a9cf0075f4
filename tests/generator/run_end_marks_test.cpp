#include "generator/run_end_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/guarded_bytes.h"

namespace {

bool EndsRun(unsigned char byte, RunEnds ends) {
  return byte < 0x20 || byte == '|' || byte == '@' || (ends == RunEnds::CodesAndHighBytes && byte >= 0x80);
}

// The marks `level` gives against the definition, byte by byte, of bytes
// that end where readable memory ends, so that a read past them faults.
void ExpectMarks(const std::string& bytes, RunEnds ends, VectorLevel level) {
  const GuardedBytes guarded(bytes);
  std::vector<std::uint64_t> marks(5, ~std::uint64_t{0});
  MarkRunEnds(guarded.view().data(), bytes.size(), ends, marks, level);
  ASSERT_EQ(marks.size(), (bytes.size() + 63) / 64);
  for (std::size_t i = 0; i < marks.size() * 64; ++i) {
    const bool marked = (marks[i / 64] >> (i % 64) & 1) != 0;
    const bool expected = i < bytes.size() && EndsRun(static_cast<unsigned char>(bytes[i]), ends);
    ASSERT_EQ(marked, expected) << "byte " << i << " of " << bytes.size();
  }
}

TEST(RunEndMarks, EveryLevelMarksTheSameBytes) {
  for (const VectorLevel level : {VectorLevel::Scalar, VectorLevel::Sse2, VectorLevel::Avx2}) {
    if (!VectorLevelAvailable(level)) continue;
    SCOPED_TRACE(VectorLevelName(level));
    for (const RunEnds ends : {RunEnds::Codes, RunEnds::CodesAndHighBytes}) {
      // Every byte value at every place of a block, among plain letters.
      for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < 64; ++at) {
          std::string bytes(133, 'a');
          bytes[at] = static_cast<char>(value);
          bytes[at + 64] = static_cast<char>(value);
          ExpectMarks(bytes, ends, level);
        }
      }
      // Inputs of every length up to three blocks and a bit: whole blocks
      // and a shorter last one, whose marks past the end stay clear.
      std::string mixed;
      for (int i = 0; i < 200; ++i) mixed += static_cast<char>((i * 37) % 256);
      for (std::size_t size = 0; size <= mixed.size(); ++size)
        ExpectMarks(mixed.substr(0, size), ends, level);
    }
  }
}

}  // namespace
