// The terminal key decoder over arbitrary bytes and arrival times: every key
// it yields is a single character or character 0 plus a scan code, and once
// the escape wait has passed nothing stays pending.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keys/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder(size > 0 && (data[0] & 1) ? InputEncoding::Latin1 : InputEncoding::Utf8);
  std::int64_t now = 0;
  std::size_t offset = 0;
  // Each chunk: one byte of elapsed time, one byte of length, then the bytes.
  while (offset + 2 <= size) {
    now += data[offset];
    std::size_t length = data[offset + 1] % 32;
    offset += 2;
    if (length > size - offset) length = size - offset;
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + offset), length), now);
    offset += length;
    for (KeyCode key = decoder.next(now); !key.empty(); key = decoder.next(now)) {
      if (key.size() > 2 || (key.size() == 2 && key[0] != '\0')) std::abort();
    }
  }
  now += KeyDecoder::kEscapeWaitMs + 1000;
  for (KeyCode key = decoder.next(now); !key.empty(); key = decoder.next(now)) {
    if (key.size() > 2) std::abort();
  }
  if (decoder.hasPendingBytes()) std::abort();
  return 0;
}
