#pragma once
// One chunk of the file picker's directory listing and the reader that
// fills it: at most a fixed number of entries, so memory stays the same for
// a directory of any size. Going back to an earlier chunk searches again
// from the start and skips the entries before it.

#include <string>
#include <vector>

#include "platform/files/dir_search.h"

// Shown in the last cell of a field whose name is longer than the field
// (code page 437 "»").
constexpr unsigned char kCutNameMark = 175;

// Filter bits of the picker's search attributes, beside the DOS bits.
// The field shown for a name: padded with blanks to the field width, or cut
// with the mark in its last cell.
std::string NameField(const std::string& name, int fieldWidth);

// The entry shown in place of the names when a reading ended with code and
// no names: "<No file>" (2, 18), "<Bad path>" (3), "<No device>" (-68),
// "<Chk drive>" (-71), "<Disk error>" (-72), otherwise "<Error" and the
// negated code (a positive number after a blank) and ">"; padded to the
// field width.
std::string MessageField(int code, int fieldWidth);

struct PickerChunk {
  std::string names;                   // one field per entry, as shown
  std::string attributes;              // one attribute byte per entry
  std::vector<std::string> fullNames;  // each entry's name as the directory holds it

  int count() const { return static_cast<int>(fullNames.size()); }
  int attribute(int index) const {
    return static_cast<unsigned char>(attributes[static_cast<std::size_t>(index)]);
  }
  void clear();
};

class ChunkReader {
 public:
  ChunkReader(std::string fileSpec, int searchAttributes, int chunkEntries, int fieldWidth);

  // Each fills chunk and returns the reading's code: 0 when the chunk is
  // full and the search may have more, else the last search code (2, 3, 18
  // or a negative failure code; -14 when the names could not be stored).
  // Unless the code is negative, directory names are upper case, the
  // others lower case, the volume label first and the directories before
  // the other entries, in the order the search found them.
  int readFirst(PickerChunk& chunk);
  // The chunk after the current one. When it holds no entries the reader
  // stays on the current chunk (and the search has no more).
  int readNext(PickerChunk& chunk);
  // The chunk before the current one, by a new search.
  int readPrevious(PickerChunk& chunk);

  // 1 for the first chunk of the directory, 2 for the next ...
  int chunkNumber() const { return chunkNumber_; }
  bool mayHaveMore() const { return searchCode_ == search_codes::Found; }

 private:
  int fill(PickerChunk& chunk, int skip);
  void arrange(PickerChunk& chunk) const;

  DirectorySearch search_;
  std::string fileSpec_;
  int searchAttributes_;
  int chunkEntries_;
  int fieldWidth_;
  // The code of the last search call; Found means its entry still waits to
  // be taken into a chunk.
  int searchCode_ = search_codes::NoMoreFiles;
  int chunkStart_ = 0;  // kept entries before the current chunk
  int chunkNumber_ = 0;
};
