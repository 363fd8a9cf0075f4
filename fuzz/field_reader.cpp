// Fields, numbers and plain lines read from arbitrary bytes: no crash, no
// field longer than 255 characters, every read either returns or reports
// reading past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/process/failure.h"
#include "platform/files/file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the kind of each read, the rest is the file.
  const std::uint8_t plan = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  TextFileReader in(TextFileReader::InMemory{}, bytes, "fuzz");
  for (int read = 0; read < 10000 && !in.atEnd(); ++read) {
    try {
      switch ((plan >> (read % 4 * 2)) & 3) {
        case 0:
        case 1:
          if (in.readField().size() > 255) std::abort();
          break;
        case 2:
          in.readNumber();
          break;
        default:
          in.readPlainLine();
          break;
      }
    } catch (const Failure& failure) {
      if (failure.number() != 62) std::abort();
      break;
    }
  }
  return 0;
}
