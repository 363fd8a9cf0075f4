#pragma once
// Which display variants (MONO, ANSI, TEXT) a generation writes, and where.

// Where one display variant of a generation goes: to its display file; to
// standard output, written as the rows come (there is no file to put in
// place or to take back, and a display added there is just written); or
// nowhere: its file is neither opened nor touched, its rows are dropped.
enum class VariantOutput { File, StandardOutput, None };

// Which display variants a generation writes, and where. The board variant
// (the ANSI file in a board's own codes, board_code_writer.h) is written
// only when asked for.
struct DisplayVariants {
  VariantOutput mono = VariantOutput::File;
  VariantOutput ansi = VariantOutput::File;
  VariantOutput text = VariantOutput::File;
  VariantOutput board = VariantOutput::None;
};
// What an external style writes of them: the ANSI variant alone.
DisplayVariants AnsiOnly(DisplayVariants variants);
