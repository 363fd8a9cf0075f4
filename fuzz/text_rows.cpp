// The rows of a bulletin text over arbitrary bytes, with and without
// wrapping, for every set of code formats: no row wider than its column
// when wrapped, no ESC among the visible characters, colour changes in
// column order within the row, and an ANSI row whose every ESC begins a
// colour sequence. The first byte picks the formats and the wrap, the
// second the width.
#include "generator/text_rows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "generator/bulletin_reader.h"
#include "platform/files/file_reader.h"

namespace {

// Every ESC begins ESC "[" digits and ";" then "m".
bool OnlyColourSequences(const std::string& bytes) {
  for (std::size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
    if (at + 2 >= bytes.size() || bytes[at + 1] != '[') return false;
    std::size_t end = at + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    if (end == bytes.size() || bytes[end] != 'm') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  CodeFormats formats;
  for (const CodeFormat format :
       {CodeFormat::Ansi, CodeFormat::Pipe, CodeFormat::CtrlA, CodeFormat::PcBoard}) {
    if ((data[0] & static_cast<unsigned>(format)) != 0) formats = formats.with(format);
  }
  const bool wrap = (data[0] & 0x10) != 0;
  const std::size_t width = 1 + data[1] % 80;
  const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  BulletinReader reader(std::make_unique<TextFileReader>(TextFileReader::InMemory{}, bytes, "fuzz"));
  TextRows rows(reader, formats, wrap);
  RowText row;
  std::string ansi;
  for (TextRows::Got got; (got = rows.Next(width, row)) != TextRows::Got::End;) {
    // A quiet row has nothing to tell: it fits and shows no colour change.
    if (got == TextRows::Got::Quiet && (row.cells.size() > width || !row.changes.empty() || rows.lost() != 0))
      std::abort();
    if (wrap && row.cells.size() > width) std::abort();
    if (row.cells.find('\x1b') != std::string_view::npos) std::abort();
    std::size_t column = 0;
    for (const ColourChange& change : row.changes) {
      if (change.column < column || change.column > row.cells.size()) std::abort();
      column = change.column;
    }
    LineColours colours;
    ansi.clear();
    ShapeForAnsi(row, width, colours, ansi);
    if (!OnlyColourSequences(ansi)) std::abort();
    if (row.carried != nullptr) {
      row.carried->colours = colours;
      row.carried->inForce = true;
    }
  }
  return 0;
}
