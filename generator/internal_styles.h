#pragma once
// The fourteen built-in frame styles.

#include <cstddef>
#include <string>

struct DisplayJob;
struct RunState;
class GenerationObserver;
struct GenerationFinds;

inline constexpr int kInternalStyleCount = 14;

// The style list label of style 1..14 ("Block       -79" ...).
const std::string& InternalStyleLabel(int style);
// The width of style 1..14's text column, which its label ends with.
std::size_t InternalStyleTextWidth(int style);

// Writes a whole display of the job with internal style 1..14: opens the
// files, writes every row, the footer rows, and closes; complete or nothing
// (a Failure leaves every display file, and the Comp. Paper phase in
// `state`, as before). The title lines in `state` are those of the job.
// What `finds` holds is taken (DisplayFiles). Returns the number of text
// lines written.
long WriteInternalDisplay(int style, const DisplayJob& job, RunState& state, GenerationObserver& observer,
                          GenerationFinds& finds);
