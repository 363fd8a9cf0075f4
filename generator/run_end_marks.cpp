#include "generator/run_end_marks.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr std::size_t kBlock = 64;  // bytes per word of marks

// The marks of one block, one byte at a time: the processors without
// vector instructions, and the reference the others are tested against.
[[gnu::always_inline]] inline std::uint64_t ScalarBlock(const char* block, bool high) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const auto byte = static_cast<unsigned char>(block[i]);
    const bool ends = byte < 0x20 || byte == '|' || byte == '@' || (high && byte >= 0x80);
    word |= static_cast<std::uint64_t>(ends) << i;
  }
  return word;
}

#if defined(__x86_64__)

// Signed comparisons: bytes from 128 up are negative, so "below 32" takes
// them too, and "above -1" leaves them out again where they do not count.
[[gnu::always_inline]] inline std::uint64_t Sse2Block(const char* block, bool high) {
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i pipe = _mm_set1_epi8('|');
  const __m128i at = _mm_set1_epi8('@');
  const __m128i minusOne = _mm_set1_epi8(-1);
  std::uint64_t word = 0;
  for (std::size_t part = 0; part < kBlock / 16; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part * 16));
    __m128i ends = _mm_cmplt_epi8(bytes, space);
    if (!high) ends = _mm_and_si128(ends, _mm_cmpgt_epi8(bytes, minusOne));
    ends = _mm_or_si128(ends, _mm_or_si128(_mm_cmpeq_epi8(bytes, pipe), _mm_cmpeq_epi8(bytes, at)));
    word |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends))) << (part * 16);
  }
  return word;
}

template <bool kHigh>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline std::uint64_t Avx2BlockOf(const char* block) {
  const __m256i space = _mm256_set1_epi8(0x20);
  const __m256i pipe = _mm256_set1_epi8('|');
  const __m256i at = _mm256_set1_epi8('@');
  const __m256i minusOne = _mm256_set1_epi8(-1);
  std::uint64_t word = 0;
#pragma GCC unroll 2
  for (std::size_t part = 0; part < kBlock / 32; ++part) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + part * 32));
    __m256i ends = _mm256_cmpgt_epi8(space, bytes);
    if constexpr (!kHigh) ends = _mm256_and_si256(ends, _mm256_cmpgt_epi8(bytes, minusOne));
    ends = _mm256_or_si256(ends, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, pipe), _mm256_cmpeq_epi8(bytes, at)));
    word |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(ends))) << (part * 32);
  }
  return word;
}

__attribute__((target("avx2"))) std::uint64_t Avx2Block(const char* block, bool high) {
  return high ? Avx2BlockOf<true>(block) : Avx2BlockOf<false>(block);
}

// The whole loop compiled for AVX2, once for each kind of run end, so that
// the blocks' code is inlined and decides nothing (in every build type: a
// call per 64 bytes costs as much as the block).
__attribute__((target("avx2"))) void Avx2Marks(const char* bytes, std::size_t blocks, bool high,
                                               std::uint64_t* marks) {
  if (high) {
    for (std::size_t i = 0; i < blocks; ++i) marks[i] = Avx2BlockOf<true>(bytes + i * kBlock);
  } else {
    for (std::size_t i = 0; i < blocks; ++i) marks[i] = Avx2BlockOf<false>(bytes + i * kBlock);
  }
}

#endif

template <std::uint64_t (*Block)(const char*, bool)>
void Marks(const char* bytes, std::size_t blocks, bool high, std::uint64_t* marks) {
  for (std::size_t i = 0; i < blocks; ++i) marks[i] = Block(bytes + i * kBlock, high);
}

}  // namespace

void MarkRunEnds(const char* bytes, std::size_t size, RunEnds ends, std::vector<std::uint64_t>& marks,
                 VectorLevel level) {
  const bool high = ends == RunEnds::CodesAndHighBytes;
  const std::size_t whole = size / kBlock;
  const std::size_t rest = size % kBlock;
  marks.resize(whole + (rest != 0 ? 1 : 0));
  auto blocks = &Marks<ScalarBlock>;
  auto block = &ScalarBlock;
#if defined(__x86_64__)
  if (level == VectorLevel::Avx2) {
    blocks = &Avx2Marks;
    block = &Avx2Block;
  } else if (level == VectorLevel::Sse2) {
    blocks = &Marks<Sse2Block>;
    block = &Sse2Block;
  }
#else
  (void)level;
#endif
  blocks(bytes, whole, high, marks.data());
  if (rest == 0) return;
  // The last, shorter block is copied into a whole one; its marks past the
  // end are cleared.
  char last[kBlock] = {};
  std::memcpy(last, bytes + whole * kBlock, rest);
  marks[whole] = block(last, high) & ((std::uint64_t{1} << rest) - 1);
}
