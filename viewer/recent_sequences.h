#pragma once
// The last few kept sequences of a display, so that those it repeats on
// every row are known again by comparing their bytes, without reading them
// anew. With vector instructions the bytes ahead are compared with each
// recent sequence in one 16-byte compare.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/text/vector_instructions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace display_scanning {

class RecentSequences {
 public:
  // Sequences of 4 to kWidth bytes are remembered.
  static constexpr std::size_t kWidth = 16;

  // At the vector level in force when made (SSE2 and AVX2 compare alike).
  RecentSequences() : vector_(CurrentVectorLevel() != VectorLevel::Scalar) {}

  // The length of the recent sequence that `bytes` starts with, or 0.
  std::size_t match(std::string_view bytes) const {
    if (bytes.size() >= kWidth)
      return vector_ ? matchAhead<true>(bytes.data()) : matchAhead<false>(bytes.data());
    for (const Entry& entry : entries_) {
      if (entry.length != 0 && entry.length <= bytes.size() && entry.sameAs(bytes.data()))
        return entry.length;
    }
    return 0;
  }
  // The same where kWidth bytes can be read at `ahead`: the bytes ahead
  // compared with each recent sequence in one 16-byte compare (kVector, on
  // x86-64), or in plain C++.
  template <bool kVector>
  std::size_t matchAhead(const char* ahead) const {
#if defined(__x86_64__)
    if constexpr (kVector) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ahead));
      for (const Entry& entry : entries_) {
        const __m128i mine = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry.bytes));
        const auto same = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, mine)));
        if ((~same & entry.prefix) == 0) return entry.length;
      }
      return 0;
    }
#endif
    for (const Entry& entry : entries_) {
      if (entry.length != 0 && entry.sameAs(ahead)) return entry.length;
    }
    return 0;
  }
#if defined(__x86_64__)
  // The same with SSE4.1 (the AVX2 level has it), where `ahead` starts with
  // ESC: one test of the bytes that differ against the entry's own bytes.
  __attribute__((target("sse4.1"))) std::size_t matchAheadTested(const char* ahead) const {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ahead));
    for (const Entry& entry : entries_) {
      const __m128i differ =
          _mm_xor_si128(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(entry.bytes)));
      if (_mm_testz_si128(differ, _mm_load_si128(reinterpret_cast<const __m128i*>(entry.mask))))
        return entry.length;
    }
    return 0;
  }
#endif
  void remember(std::string_view sequence) {
    if (sequence.size() < 4 || sequence.size() > kWidth) return;
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    std::memcpy(entry.bytes, sequence.data(), sequence.size());
    entry.length = static_cast<std::uint8_t>(sequence.size());
    entry.prefix = (std::uint32_t{1} << sequence.size()) - 1;
    std::memset(entry.mask, 0, kWidth);
    std::memset(entry.mask, 0xff, sequence.size());
  }

 private:
  struct Entry {
    alignas(16) char bytes[kWidth] = {};
    // 0xff for each of the first `length` bytes; an empty entry asks for all
    // 16 bytes, NUL, which no sequence starts with.
    alignas(16) unsigned char mask[kWidth] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                              0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    std::uint8_t length = 0;
    // One bit for each of the first `length` bytes, which must all be the
    // same; an empty entry asks for a 17th byte, which no compare gives.
    std::uint32_t prefix = std::uint32_t{1} << kWidth;

    // Compares the first `length` bytes at `other` with two loads of the
    // entry's first and last 8 (or 4) bytes each.
    bool sameAs(const char* other) const {
      if (length >= 8) return same<std::uint64_t>(other, 0) && same<std::uint64_t>(other, length - 8u);
      return same<std::uint32_t>(other, 0) && same<std::uint32_t>(other, length - 4u);
    }
    template <typename Word>
    bool same(const char* other, std::size_t at) const {
      Word mine;
      Word theirs;
      std::memcpy(&mine, bytes + at, sizeof mine);
      std::memcpy(&theirs, other + at, sizeof theirs);
      return mine == theirs;
    }
  };
  std::array<Entry, 4> entries_{};
  std::size_t next_ = 0;
  bool vector_;
};

}  // namespace display_scanning
