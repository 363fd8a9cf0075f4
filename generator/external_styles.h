#pragma once
// External frame styles: reading NAME.STY and writing the ANSI display.

#include <array>
#include <string>

struct DisplayJob;
class GenerationObserver;
struct GenerationFinds;

struct ExternalFrame {
  std::string top;
  std::string left;
  std::string right;
  std::string bottom;
};

struct ExternalStyle {
  int frameCount = 1;                   // 1..5
  std::array<ExternalFrame, 5> frames;  // index 0 = outermost; frameCount used
  std::string textColour;               // complete colour sequence, may be empty
  // The host path of the style file it was read from (empty when read from
  // elsewhere): no display of this style may be written over it.
  std::string sourcePath;
};

// The frame count as read (the first field of the style file at the host
// path), rounded half to even; a field that is not a number gives 0.
// Missing file: Failure(53); empty file: Failure(62).
int ReadStyleFrameCount(const std::string& hostPath);

// The whole style: the count (2..5 kept, anything else means one frame),
// then 4 fields of frame 1, the text colour and 4 fields per further frame.
// A file that ends early: Failure(62). sourcePath is the path read.
ExternalStyle ReadStyleFile(const std::string& hostPath);
// The same rules over a reader already open (tests, fuzzing).
class TextFileReader;
ExternalStyle ReadStyleFromReader(TextFileReader& in);

// Writes the ANSI display of the job for the style (MONO and TEXT
// untouched), complete or nothing. What `finds` holds is taken
// (DisplayFiles). Returns the number of text lines written.
long WriteExternalDisplay(const ExternalStyle& style, const DisplayJob& job, GenerationObserver& observer,
                          GenerationFinds& finds);
