#pragma once
// The five frames of a style drawn as nested rings, each one row and one
// column inside the one before: the small drawing beside the character
// fields and the large one on the blackboard.

#include <functional>

#include "styleeditor/style_draft.h"

// Where ring 1, the outermost, stands: its top and bottom rows, its left and
// right columns. Ring k stands k - 1 rows and columns further in.
struct RingsPlace {
  int top;
  int left;
  int bottom;
  int right;
};

// What draws one element: count copies of the character of element `which`
// of frame `frame` (1 = outermost) from (row, col) on.
using PutElement = std::function<void(int frame, FrameElement which, int row, int col, int count)>;

// Draws all five rings, frames 1 to 5 of the draft whatever its frame count:
// the top rows (corner, run, corner), then the sides row by row down to the
// bottom row, then the bottom rows, whose corners take the place of the
// lowest side characters. Ends at the bottom-right corner of ring 5.
void DrawFrameRings(const RingsPlace& outer, const PutElement& put);
