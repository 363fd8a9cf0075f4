#pragma once
// The board variant of a display: the ANSI file's bytes with the board's
// own colour codes in place of the escape sequences, for boards that turn
// their codes into whatever each caller's terminal speaks. Read by that
// board's rules it gives the cells of the ANSI file (characters, colours,
// bright and blink); it never holds an ESC byte.
//
// Each character is preceded, where its colour differs from the one the
// last code set, by the whole colour in the board's codes:
// - Ctrl-A (Synchronet, .msg/.asc): Ctrl-A "N", then "H" when bright, "I"
//   when blinking, the foreground letter and, unless it is black, the
//   background digit in Synchronet's order (0 black, 1 red, 2 green,
//   3 brown, 4 blue, 5 magenta, 6 cyan, 7 white). A Ctrl-A character is
//   Ctrl-A "A". The clear-screen sequence is Ctrl-A "L".
// - Pipe (Mystic, Renegade, ENiGMA): "|00"-"|15" the foreground, then
//   "|16"-"|23" the background, or "|24"-"|31" the background with blink,
//   as Mystic and Renegade read them (ENiGMA keeps a blink through a
//   "|16"-"|23" background; the background code is written every time, so
//   that it ends a blink on Mystic and Renegade). A "|" is "||". The
//   clear-screen sequence is "|CL".
// - PCBoard (PCBoard, Wildcat): "@X" and the attribute as two hex digits.
//   "@X00" and "@XFF" save and restore a colour on PCBoard, so black on
//   black is written as blinking black on black ("@X80", which shows the
//   same) and blinking white on grey as white on grey ("@X7F"). A text "@"
//   that "X" and two hex digits follow gets the colour's code again before
//   the "X". The clear-screen sequence is "@CLS@".
// Every other escape sequence is left out.

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/code_formats.h"
#include "generator/escape_sequences.h"

class BoardCodeWriter {
 public:
  // `format`: CtrlA, Pipe or PcBoard.
  explicit BoardCodeWriter(CodeFormat format) : format_(format) {}

  // Appends the board form of `ansi`, the next bytes of the ANSI file (its
  // sequences whole), to `out`.
  void translate(std::string_view ansi, std::string& out);

 private:
  // The codes that set `attribute` whatever was in force.
  void appendColour(std::uint8_t attribute, std::string& out) const;
  void appendCharacter(char c, std::string_view after, std::string& out);

  CodeFormat format_;
  ColourState state_;
  int shown_ = -1;  // the attribute the last code set; -1: none yet
};
