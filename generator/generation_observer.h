#pragma once
// What a caller hears from a generation while it runs, and how it asks the
// generation to stop.

#include <cstddef>
#include <stdexcept>
#include <string>

class GenerationObserver {
 public:
  virtual ~GenerationObserver() = default;
  // After the rows of every line of the bulletin text; `lines` counts the
  // lines written so far. Returning false stops the generation: it raises
  // GenerationStopped, and every display file stays as it was before. An
  // exception of the observer's own leaves the files alone in the same way.
  virtual bool lineWritten(long lines) {
    (void)lines;
    return true;
  }
  // A line of the bulletin text longer than the style's text width, before
  // its rows are written: `line` is its number in the text (from 1), `lost`
  // the characters cut off. A line too long to be read in one piece may be
  // reported once for every piece that is cut.
  virtual void lineCut(long line, std::size_t lost) {
    (void)line;
    (void)lost;
  }
  // Once every display file is complete and in place.
  virtual void finished(long lines) { (void)lines; }
  // The generation has waited a second for another writer of the same
  // files (another generation, a settings save) and goes on waiting; told
  // once. `other` names it where it can: "another writer (placardo,
  // process 4711)".
  virtual void waitingFor(const std::string& other) { (void)other; }
  // Before this generation began, what an interrupted one left in the same
  // folder was finished or undone; `what` says so in one line.
  virtual void recovered(const std::string& what) { (void)what; }
};

// Raised when an observer asks a generation to stop.
class GenerationStopped : public std::runtime_error {
 public:
  GenerationStopped() : std::runtime_error("generation stopped before it was complete") {}
};
