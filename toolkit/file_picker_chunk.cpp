#include "toolkit/file_picker_chunk.h"

#include <algorithm>
#include <new>
#include <utility>

#include "toolkit/file_picker.h"

namespace {

constexpr int kOutOfStringSpace = -14;
constexpr int kLargestReservation = 4096;

std::string InCase(std::string name, bool upper) {
  for (char& c : name) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// Volume label first, directories next, then the rest.
int ArrangementRank(int attributes) {
  if (attributes & entry_bits::VolumeLabel) return 0;
  if (attributes & entry_bits::Directory) return 1;
  return 2;
}

}  // namespace

std::string NameField(const std::string& name, int fieldWidth) {
  const std::size_t width = static_cast<std::size_t>(std::max(fieldWidth, 1));
  std::string field = name.substr(0, width);
  if (name.size() > width) field.back() = static_cast<char>(kCutNameMark);
  field.resize(width, ' ');
  return field;
}

std::string MessageField(int code, int fieldWidth) {
  std::string text;
  switch (code) {
    case search_codes::FileNotFound:
    case search_codes::NoMoreFiles:
      text = "<No file>";
      break;
    case search_codes::PathNotFound:
      text = "<Bad path>";
      break;
    case -68:
      text = "<No device>";
      break;
    case -71:
      text = "<Chk drive>";
      break;
    case -72:
      text = "<Disk error>";
      break;
    default: {
      // A positive number is written with a leading blank, a negative one
      // with its minus sign.
      // Built by appending: GCC 12 at -O3 reports a false -Wrestrict
      // overlap for " " + std::to_string(...).
      const int number = -code;
      text.assign("<Error");
      if (number >= 0) text.push_back(' ');
      text.append(std::to_string(number));
      text.push_back('>');
    }
  }
  if (static_cast<int>(text.size()) < fieldWidth) text.resize(static_cast<std::size_t>(fieldWidth), ' ');
  return text;
}

void PickerChunk::clear() {
  names.clear();
  attributes.clear();
  fullNames.clear();
}

ChunkReader::ChunkReader(std::string fileSpec, int searchAttributes, int chunkEntries, int fieldWidth)
    : fileSpec_(std::move(fileSpec)),
      searchAttributes_(searchAttributes),
      chunkEntries_(std::max(chunkEntries, 1)),
      fieldWidth_(fieldWidth) {}

int ChunkReader::readFirst(PickerChunk& chunk) {
  searchCode_ = search_.findFirst(fileSpec_, searchAttributes_ & 0x3F);
  chunkStart_ = 0;
  chunkNumber_ = 1;
  return fill(chunk, 0);
}

int ChunkReader::readNext(PickerChunk& chunk) {
  const int code = fill(chunk, 0);
  if (chunk.count() > 0) {
    // Only a full chunk is ever followed by another.
    chunkStart_ += chunkEntries_;
    ++chunkNumber_;
  }
  return code;
}

int ChunkReader::readPrevious(PickerChunk& chunk) {
  const int start = std::max(chunkStart_ - chunkEntries_, 0);
  searchCode_ = search_.findFirst(fileSpec_, searchAttributes_ & 0x3F);
  const int code = fill(chunk, start);
  chunkStart_ = start;
  chunkNumber_ = std::max(chunkNumber_ - 1, 1);
  return code;
}

int ChunkReader::fill(PickerChunk& chunk, int skip) {
  chunk.clear();
  int skipped = 0;
  try {
    // Reserved up front, so that a failing allocation can only come before
    // an entry is stored, never halfway through one. A chunk allowed to be
    // huge reserves only a modest start and grows as entries come.
    const std::size_t expected = static_cast<std::size_t>(std::min(chunkEntries_, kLargestReservation));
    chunk.fullNames.reserve(expected);
    chunk.names.reserve(expected * static_cast<std::size_t>(std::max(fieldWidth_, 1)));
    chunk.attributes.reserve(expected);
    while (searchCode_ == search_codes::Found && chunk.count() < chunkEntries_) {
      const FoundEntry& found = search_.entry();
      const bool wanted = ((found.attributes & entry_bits::Directory) != 0 ||
                           (searchAttributes_ & picker_filters::DirectoriesOnly) == 0) &&
                          (found.name != "." || (searchAttributes_ & picker_filters::WithoutDot) == 0);
      if (wanted && skipped < skip) {
        ++skipped;
      } else if (wanted) {
        std::string name = found.name;
        std::string field = NameField(name, fieldWidth_);
        chunk.fullNames.push_back(std::move(name));
        chunk.names += field;
        chunk.attributes += static_cast<char>(found.attributes & 0xFF);
      }
      searchCode_ = search_.findNext();
    }
    if (searchCode_ >= 0) arrange(chunk);
  } catch (const std::bad_alloc&) {
    // The names stored so far stay, as read.
    searchCode_ = kOutOfStringSpace;
  }
  return searchCode_;
}

void ChunkReader::arrange(PickerChunk& chunk) const {
  std::vector<int> order(static_cast<std::size_t>(chunk.count()));
  for (int i = 0; i < chunk.count(); ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return ArrangementRank(chunk.attribute(a)) < ArrangementRank(chunk.attribute(b));
  });

  PickerChunk arranged;
  arranged.fullNames.reserve(order.size());
  arranged.attributes.reserve(order.size());
  arranged.names.reserve(chunk.names.size());
  for (int index : order) {
    const int bits = chunk.attribute(index);
    arranged.names += NameField(
        InCase(chunk.fullNames[static_cast<std::size_t>(index)], (bits & entry_bits::Directory) != 0),
        fieldWidth_);
    arranged.attributes += static_cast<char>(bits);
    arranged.fullNames.push_back(chunk.fullNames[static_cast<std::size_t>(index)]);
  }
  // Built aside and swapped in, so a failed allocation leaves the chunk whole.
  std::swap(chunk, arranged);
}
