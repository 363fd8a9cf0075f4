// Style files of arbitrary bytes: either read completely (one to five
// frames, fields of at most 255 characters) or refused as read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "generator/external_styles.h"
#include "platform/process/failure.h"
#include "platform/files/file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TextFileReader in(TextFileReader::InMemory{}, bytes, "fuzz.sty");
  try {
    const ExternalStyle style = ReadStyleFromReader(in);
    if (style.frameCount < 1 || style.frameCount > 5) std::abort();
    if (style.textColour.size() > 255) std::abort();
    for (const ExternalFrame& frame : style.frames) {
      for (const std::string* field : {&frame.top, &frame.left, &frame.right, &frame.bottom}) {
        if (field->size() > 255) std::abort();
      }
    }
  } catch (const Failure& failure) {
    if (failure.number() != 62) std::abort();
  }
  return 0;
}
