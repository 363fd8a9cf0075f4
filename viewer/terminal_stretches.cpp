#include "viewer/terminal_stretches.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "viewer/display_scanner.h"

namespace {

// Whether the ESC at `at`, with 16 bytes to read, starts a sequence of plain
// parameters that the scanner keeps as it stands, which `end` (from 2 on)
// is the first byte of that is no digit and no ";": the shape check of the
// sequences a display has not used before, without the scanner.
bool KeptAt(const char* at, std::size_t end) {
  return at[1] == '[' && end < 16 && display_scanning::KeptWithAnyParameters(at[end]);
}

#if defined(__x86_64__)
// The same with a compare of all 16 bytes at once.
bool KeptSse2(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i digits = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8('0')), bytes),
                                       _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8('9')), bytes));
  const __m128i plain = _mm_or_si128(digits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';')));
  const std::uint32_t others = ~static_cast<std::uint32_t>(_mm_movemask_epi8(plain)) & 0xfffcu;
  return others != 0 && KeptAt(at, static_cast<std::size_t>(__builtin_ctz(others)));
}
#endif

// Eight codes at a time in plain C++: any processor. The word's arithmetic
// finds only the first code that is not printable ASCII exactly (its
// borrows and carries run towards the later codes), so its mask holds that
// one alone.
struct WordBlock {
  static constexpr unsigned kWidth = 8;
  static constexpr bool kWholeMask = false;
  static std::size_t Match(const display_scanning::RecentSequences& recent, const char* at) {
    return recent.matchAhead<false>(at);
  }
  static bool Kept(const char* at) {
    std::size_t end = 2;
    while (end < 16 && ((at[end] >= '0' && at[end] <= '9') || at[end] == ';')) ++end;
    return KeptAt(at, end);
  }
  static void Copy(const char* from, char* to) { std::memcpy(to, from, kWidth); }
  static std::uint32_t Others(const char* from) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, 8);
    return OthersIn(word);
  }
  // Copies the block and returns its mask, with one load.
  static std::uint32_t CopyAndFindOthers(const char* from, char* to) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, 8);
    std::memcpy(to, &word, 8);
    return OthersIn(word);
  }
  // The arithmetic needs the first code in the lowest byte, where a
  // big-endian processor loads the last.
  static std::uint32_t OthersIn(std::uint64_t loaded) {
    const std::uint64_t word = std::endian::native == std::endian::big ? __builtin_bswap64(loaded) : loaded;
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const std::uint64_t others = (word | (word - 32 * kOnes) | (word + kOnes)) & kHighs;
    return others == 0 ? 0 : std::uint32_t{1} << (__builtin_ctzll(others) >> 3);
  }
};

#if defined(__x86_64__)
// Sixteen codes at a time (every x86-64 processor): a bit for every code
// that is not printable ASCII (signed comparisons: "below 32" also takes
// the codes from 128 up, and 127 is compared on its own).
struct Sse2Block {
  static constexpr unsigned kWidth = 16;
  static constexpr bool kWholeMask = true;
  static std::size_t Match(const display_scanning::RecentSequences& recent, const char* at) {
    return recent.matchAhead<true>(at);
  }
  static bool Kept(const char* at) { return KeptSse2(at); }
  static void Copy(const char* from, char* to) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  static std::uint32_t CopyAndFindOthers(const char* from, char* to) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    const __m128i others =
        _mm_or_si128(_mm_cmpgt_epi8(_mm_set1_epi8(0x20), bytes), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7f)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(others));
  }
};
// Thirty-two codes at a time, where the processor has AVX2.
struct Avx2Block {
  static constexpr unsigned kWidth = 32;
  static constexpr bool kWholeMask = true;
  __attribute__((target("avx2"))) static std::size_t Match(const display_scanning::RecentSequences& recent,
                                                           const char* at) {
    return recent.matchAheadTested(at);
  }
  __attribute__((target("avx2"))) static bool Kept(const char* at) { return KeptSse2(at); }
  __attribute__((target("avx2"))) static void Copy(const char* from, char* to) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  }
  __attribute__((target("avx2"))) static std::uint32_t CopyAndFindOthers(const char* from, char* to) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
    const __m256i others = _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), bytes),
                                           _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x7f)));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(others));
  }
};
#endif

// The output is the input but for a few codes: a kept sequence, printable
// ASCII and LF stay as they stand, a CR before LF goes, and every other
// code becomes its glyph. So each block is copied to where the output
// stands (its offset from the input changes only at a glyph or a dropped
// CR), and each code the mask finds is decided on its own: a glyph is
// stored and the rest of the block copied again behind it. The blocks are
// read at fixed steps, so no load waits for the decisions before it.
template <typename Block>
GlyphRun Stretch(const char* codes, std::size_t size, char* to, const PackedGlyph* table,
                 const display_scanning::RecentSequences& recent) {
  static_assert(2 * Block::kWidth <= kStretchLookahead);
  if (size < kStretchLookahead) return {};
  const char* from = codes;
  const char* const last = codes + (size - kStretchLookahead);  // the last block's start
  std::ptrdiff_t grown = 0;  // how much longer the output is than the codes read
  const auto out = [&](const char* at) { return to + (at - codes) + grown; };
  const auto stopAt = [&](const char* at) {
    return GlyphRun{static_cast<std::size_t>(at - codes), static_cast<std::size_t>(at - codes + grown)};
  };
  for (; from <= last; from += Block::kWidth) {
    std::uint32_t others = Block::CopyAndFindOthers(from, out(from));
    while (others != 0) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctz(others));
      const char* const at = from + bit;
      const auto code = static_cast<unsigned char>(*at);
      if (code == 0x1b) {
        if (Block::Match(recent, at) == 0 && !Block::Kept(at)) return stopAt(at);
      } else if (code == '\r') {
        if (at[1] != '\n') return stopAt(at);
        --grown;
        Block::Copy(at + 1, out(at + 1));
        // The LF, which stays as it stands, needs no look of its own.
        if constexpr (Block::kWholeMask) others &= ~(std::uint32_t{2} << bit);
      } else if (code == 0x1a) {
        return stopAt(at);
      } else if (code != '\n') {
        std::memcpy(out(at), table[code].bytes, kPackedGlyphWidth);
        grown += table[code].size - 1;
        Block::Copy(at + 1, out(at + 1));
      }
      if constexpr (Block::kWholeMask) {
        others &= others - 1;
      } else {
        others = (Block::Others(at + 1) << (bit + 1)) & ((std::uint32_t{1} << Block::kWidth) - 1);
      }
    }
  }
  return stopAt(from);
}

#if defined(__x86_64__)
// Everything inlined into one function of AVX2 code.
__attribute__((target("avx2"), flatten)) GlyphRun Avx2Stretch(
    const char* codes, std::size_t size, char* to, const PackedGlyph* table,
    const display_scanning::RecentSequences& recent) {
  return Stretch<Avx2Block>(codes, size, to, table, recent);
}
#endif

}  // namespace

StretchConverter StretchConverterFor(VectorLevel level) {
#if defined(__x86_64__)
  if (level == VectorLevel::Avx2) return &Avx2Stretch;
  if (level == VectorLevel::Sse2) return &Stretch<Sse2Block>;
#else
  (void)level;
#endif
  return &Stretch<WordBlock>;
}
