#pragma once
// The colour sequences of the settings and style files, as the display
// files get them. PLCOLOR.SET and NAME.STY are shared between boards and
// downloaded with styles; a sequence in them other than an SGR colour
// sequence (a clipboard write, a clear screen, a cursor move, a terminal
// query) would reach every caller's terminal. Only colour sequences are
// kept, read by the rules of a bulletin text's ANSI codes (board_codes.h).

#include <string>

struct DisplayJob;

// `bytes` with every escape sequence other than a colour sequence (ESC "["
// digits and ";" then "m") left out, each whole, as the text reader leaves
// it out; every other byte as it is. True when one was left out.
bool KeepColourSequencesOnly(std::string& bytes);

// The job's colours and its external style's fields with colour sequences
// only. Each file that lost a sequence is noted in job.sequencesLeftOut
// with the first line that held one: `colourFile` (PLCOLOR.SET, whose lines
// 1 to 5 are the BBS name, banner, bulletin, footer and frame colours; the
// bulletin colour only while no style's text colour stands in its place),
// and the style file, whose fields are taken one per line as `borduro`
// writes them.
void KeepOnlyColourSequences(DisplayJob& job, const std::string& colourFile);
