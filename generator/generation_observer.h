#pragma once
// What a caller hears from a generation while it runs, and how it asks the
// generation to stop.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "generator/code_formats.h"

class GenerationObserver {
 public:
  virtual ~GenerationObserver() = default;
  // After the rows of every text row (a line of the bulletin text, a piece
  // of a longer one, or with wrapping one row of a wrapped line); `lines`
  // counts the text rows written so far. Returning false stops the generation: it raises
  // GenerationStopped, and every display file stays as it was before. An
  // exception of the observer's own leaves the files alone in the same way.
  virtual bool lineWritten(long lines) {
    (void)lines;
    return true;
  }
  // A line of the bulletin text longer than the style's text width, before
  // its rows are written: `line` is its number in the text (from 1), `lost`
  // the characters cut off. A line too long to be read in one piece may be
  // reported once for every piece that is cut. With wrapping, a word longer
  // than the width is what is cut, told once the word has ended.
  virtual void lineCut(long line, std::size_t lost) {
    (void)line;
    (void)lost;
  }
  // Codes of the bulletin text that no display file gets (escape sequences
  // other than colour, Ctrl-A codes other than colour): told once for each
  // kind in a text, with the number of the first line that holds one.
  virtual void codesLeftOut(LeftOutCodes kind, long line) {
    (void)kind;
    (void)line;
  }
  // Once the whole bulletin text is read, before any display file is put
  // in place: `blank` when it held nothing but blanks and line ends (codes
  // that show nothing aside). Returning false stops the generation as
  // lineWritten does.
  virtual bool textEnded(bool blank) {
    (void)blank;
    return true;
  }
  // The bulletin text is not UTF-8 throughout, and so is read as code page
  // 437, byte for byte: `line` and `column` (from 1, counted in
  // characters) locate its first byte that is not UTF-8. Told once, at the
  // row that meets the text's first byte above 127.
  virtual void readAsCp437(long line, long column) {
    (void)line;
    (void)column;
  }
  // Escape sequences other than colour in the colours of a settings file
  // or the fields of a style file (`file`, a host path), left out of the
  // display: told once for each file, with its first line that held one.
  virtual void sequencesLeftOut(const std::string& file, long line) {
    (void)file;
    (void)line;
  }
  // Once every display file is complete and in place.
  virtual void finished(long lines) { (void)lines; }
  // The generation has waited a second for another writer of the same
  // files (another generation, a settings save) and goes on waiting; told
  // once. `other` names it where it can: "another writer (placardo,
  // process 4711)".
  virtual void waitingFor(const std::string& other) { (void)other; }
  // Something the writing of the files says in one line: that what an
  // interrupted generation left in the same folder was finished or undone
  // before this one began, or that the program's folder takes no journal.
  virtual void told(const std::string& line) { (void)line; }
};

// Raised when an observer asks a generation to stop.
class GenerationStopped : public std::runtime_error {
 public:
  GenerationStopped() : std::runtime_error("generation stopped before it was complete") {}
};
