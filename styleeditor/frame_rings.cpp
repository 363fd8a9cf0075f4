#include "styleeditor/frame_rings.h"

void DrawFrameRings(const RingsPlace& outer, const PutElement& put) {
  for (int k = 1; k <= kMaxFrames; ++k) {
    const int top = outer.top + k - 1;
    const int left = outer.left + k - 1;
    const int right = outer.right - (k - 1);
    put(k, TopLeftCorner, top, left, 1);
    put(k, TopLine, top, left + 1, right - left - 1);
    put(k, TopRightCorner, top, right, 1);
  }
  for (int k = 1; k <= kMaxFrames; ++k) {
    const int left = outer.left + k - 1;
    const int right = outer.right - (k - 1);
    for (int row = outer.top + k; row <= outer.bottom - (k - 1); ++row) {
      put(k, LeftVertical, row, left, 1);
      put(k, RightVertical, row, right, 1);
    }
  }
  for (int k = 1; k <= kMaxFrames; ++k) {
    const int bottom = outer.bottom - (k - 1);
    const int left = outer.left + k - 1;
    const int right = outer.right - (k - 1);
    put(k, BottomLeftCorner, bottom, left, 1);
    put(k, BottomLine, bottom, left + 1, right - left - 1);
    put(k, BottomRightCorner, bottom, right, 1);
  }
}
