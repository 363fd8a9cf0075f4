#pragma once
// The copies that build a text row in place in a file's buffer
// (FileWriter::room): inlined, in blocks whose size the compiler knows, so
// that a row's few short pieces cost neither a call nor the size checks of
// memcpy for each. The blocks are plain fixed-size memcpy, which the
// compiler turns into vector moves where the processor has them and into
// word moves elsewhere.

#include <cstddef>
#include <cstring>

// Bytes that CopyWithSlack may read and write past the end of its piece.
inline constexpr std::size_t kCopySlack = 16;

namespace row_copies {

inline void Block(char* to, const char* from) { std::memcpy(to, from, 16); }

// The blocks of 16 bytes from `first` on that cover [first, count): the
// first three without a loop, one test each, since most pieces of a row are
// shorter than 64 bytes.
[[gnu::always_inline]] inline void BlocksFrom(char* to, const char* from, std::size_t first, std::size_t count) {
  if (count <= first) return;
  Block(to + first, from + first);
  if (count <= first + 16) return;
  Block(to + first + 16, from + first + 16);
  if (count <= first + 32) return;
  Block(to + first + 32, from + first + 32);
  for (std::size_t done = first + 48; done < count; done += 16) Block(to + done, from + done);
}

}  // namespace row_copies

// Copies `count` bytes in whole blocks of 16: up to kCopySlack - 1 bytes
// after them are read from `from` and written to `to` as well, so both
// must have that much room after the piece (the bytes written there are
// overwritten by what follows, or lie past the end of the row).
[[gnu::always_inline]] inline void CopyWithSlack(char* to, const char* from, std::size_t count) {
  row_copies::BlocksFrom(to, from, 0, count);
}

// Copies exactly `count` bytes, reading nothing past the end of `from` and
// writing nothing past `count`: the last block overlaps the one before.
[[gnu::always_inline]] inline void CopyExact(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    row_copies::Block(to, from);
    row_copies::BlocksFrom(to, from, 16, count - 16);
    row_copies::Block(to + count - 16, from + count - 16);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}
