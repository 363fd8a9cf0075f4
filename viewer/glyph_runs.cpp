/*
 * Turns a run of code page 437 codes into glyph bytes, and reports how many codes it took and how
 * many bytes it wrote. A caller picks one converter for its vector level and then calls it through
 * the returned pointer. The vector converters handle whole blocks and pass what is left at the end
 * to the scalar one, while a code that is not printable ASCII goes through the same table step in
 * all of them. They share no state: progress lives in two pointers, one into the codes and one
 * into the output, which drift apart as glyphs of more than one byte are written.
 */
#include "viewer/glyph_runs.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "viewer/display_scanner.h"

namespace {

// Multiplied by 32 this puts 0x20 in each byte, so one subtraction or addition works on eight
// codes at once.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// True when all eight bytes are printable ASCII (32-126).
bool AllPrintableAscii(std::uint64_t word) { return ((word | (word - 32 * kOnes) | (word + kOnes)) & kHighs) == 0; }

// One code that is not printable ASCII: false when it ends the run.
inline bool CopyGlyph(const char*& from, char*& to, const PackedGlyph* table, bool stopAtRunEnd) {
  // Unsigned, so that codes from 128 up index the upper half of the table instead of going
  // negative.
  const auto code = static_cast<unsigned char>(*from);
  if (stopAtRunEnd && code < 0x20 && display_scanning::EndsRun(static_cast<char>(code))) return false;
  // All 8 bytes are stored whatever the size: a 3-byte glyph moves the output on by 3, and the
  // next store overwrites the other 5 or they stay in the slack.
  std::memcpy(to, table[code].bytes, kPackedGlyphWidth);
  to += table[code].size;
  ++from;
  return true;
}

// Eight codes at a time in plain C++: any processor.
GlyphRun ScalarRun(const char* codes, std::size_t size, char* to, const PackedGlyph* table, bool stopAtRunEnd) {
  const char* from = codes;
  const char* const end = codes + size;
  char* const start = to;
  while (end - from >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, 8);
    if (AllPrintableAscii(word)) {
      std::memcpy(to, &word, 8);
      to += 8;
      from += 8;
      continue;
    }
    // A mixed word is finished code by code up to this fixed point, after which the eight-code
    // test is tried again.
    const char* const stop = from + 8;
    while (from < stop) {
      const auto code = static_cast<unsigned char>(*from);
      if (code >= 0x20 && code < 0x7f) {
        *to++ = *from++;
      } else if (!CopyGlyph(from, to, table, stopAtRunEnd)) {
        // The code that ended the run has not been stepped over, so it is not counted as taken and
        // the caller finds it at codes + taken.
        return {static_cast<std::size_t>(from - codes), static_cast<std::size_t>(to - start)};
      }
    }
  }
  // Fewer than 8 codes remain, and a word load here could read past the end of the input.
  while (from < end) {
    const auto code = static_cast<unsigned char>(*from);
    if (code >= 0x20 && code < 0x7f) {
      *to++ = *from++;
    } else if (!CopyGlyph(from, to, table, stopAtRunEnd)) {
      break;
    }
  }
  return {static_cast<std::size_t>(from - codes), static_cast<std::size_t>(to - start)};
}

#if defined(__x86_64__)

// The vector loop of one width: each load is stored as it stands, and the
// output moves on by its printable ASCII codes before the first other one
// (signed comparisons: "below 32" also takes the codes from 128 up, and 127
// is compared on its own). The other codes that follow go through the table
// one by one, as far as the mask of the load says. The last few codes go to
// the scalar loop.
#define BBS_GLYPH_RUN_LOOP(Vector, Width, Load, Store, Below, Equal, Or, Mask, Splat)                 \
  const char* from = codes;                                                                           \
  const char* const end = codes + size;                                                               \
  char* const start = to;                                                                             \
  const Vector space = Splat(0x20);                                                                   \
  const Vector del = Splat(0x7f);                                                                     \
  while (end - from >= (Width)) {                                                                     \
    const Vector bytes = Load(reinterpret_cast<const Vector*>(from));                                 \
    Store(reinterpret_cast<Vector*>(to), bytes);                                                      \
    const auto others = static_cast<std::uint32_t>(Mask(Or(Below(space, bytes), Equal(bytes, del)))); \
    if (others == 0) {                                                                                \
      from += (Width);                                                                                \
      to += (Width);                                                                                  \
      continue;                                                                                       \
    }                                                                                                 \
    unsigned at = static_cast<unsigned>(__builtin_ctz(others));                                       \
    from += at;                                                                                       \
    to += at;                                                                                         \
    for (; at < (Width) && (others >> at & 1u) != 0; ++at) {                                          \
      if (!CopyGlyph(from, to, table, stopAtRunEnd)) {                                                \
        return {static_cast<std::size_t>(from - codes), static_cast<std::size_t>(to - start)};        \
      }                                                                                               \
    }                                                                                                 \
  }                                                                                                   \
  const GlyphRun rest = ScalarRun(from, static_cast<std::size_t>(end - from), to, table, stopAtRunEnd); \
  return {static_cast<std::size_t>(from - codes) + rest.taken, static_cast<std::size_t>(to - start) + rest.written};

// If codes 2 and 3 of a load are the only others, the mask is 0b1100: both pointers move on by 2,
// two table steps follow, and the next load starts at code 4. The unconverted bytes already stored
// there are overwritten.
GlyphRun Sse2Run(const char* codes, std::size_t size, char* to, const PackedGlyph* table, bool stopAtRunEnd) {
  BBS_GLYPH_RUN_LOOP(__m128i, 16, _mm_loadu_si128, _mm_storeu_si128, _mm_cmpgt_epi8, _mm_cmpeq_epi8, _mm_or_si128,
                     _mm_movemask_epi8, _mm_set1_epi8)
}

// The target attribute allows AVX2 instructions in this function alone, so it must run only on a
// processor that has them. Up to 31 codes are left for the scalar loop.
__attribute__((target("avx2"))) GlyphRun Avx2Run(const char* codes, std::size_t size, char* to,
                                                 const PackedGlyph* table, bool stopAtRunEnd) {
  BBS_GLYPH_RUN_LOOP(__m256i, 32, _mm256_loadu_si256, _mm256_storeu_si256, _mm256_cmpgt_epi8, _mm256_cmpeq_epi8,
                     _mm256_or_si256, _mm256_movemask_epi8, _mm256_set1_epi8)
}

#undef BBS_GLYPH_RUN_LOOP

#endif

}  // namespace

// The level is taken at its word, with no check of the processor here.
GlyphRunConverter GlyphRunConverterFor(VectorLevel level) {
#if defined(__x86_64__)
  if (level == VectorLevel::Avx2) return &Avx2Run;
  if (level == VectorLevel::Sse2) return &Sse2Run;
#else
  (void)level;
#endif
  return &ScalarRun;
}
