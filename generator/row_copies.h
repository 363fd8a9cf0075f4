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
inline constexpr std::size_t kCopySlack = 32;

namespace row_copies {

inline void Block(char* to, const char* from) { std::memcpy(to, from, 32); }

}  // namespace row_copies

// Copies `count` bytes in whole blocks of 32, and at least one: up to
// kCopySlack bytes after them are read from `from` and written to `to` as
// well, so both must have that much room after the piece (the bytes written
// there are overwritten by what follows, or lie past the end of the row).
// The first 64 bytes, most pieces of a row, take no loop.
[[gnu::always_inline]] inline void CopyWithSlack(char* to, const char* from, std::size_t count) {
  using row_copies::Block;
  Block(to, from);
  if (count <= 32) return;
  Block(to + 32, from + 32);
  for (std::size_t done = 64; done < count; done += 32) Block(to + done, from + done);
}

// Copies exactly `count` bytes, reading nothing past the end of `from` and
// writing nothing past `count`: the last block overlaps the one before.
[[gnu::always_inline]] inline void CopyExact(char* to, const char* from, std::size_t count) {
  using row_copies::Block;
  if (count > 64) {
    for (std::size_t done = 0; done < count - 32; done += 32) Block(to + done, from + done);
    Block(to + count - 32, from + count - 32);
  } else if (count >= 32) {
    Block(to, from);
    Block(to + count - 32, from + count - 32);
  } else if (count >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + count - 16, from + count - 16, 16);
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
