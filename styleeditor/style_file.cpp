#include "styleeditor/style_file.h"

#include "styleeditor/replace_file.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

const FrameElementDef& element(const FrameDef& frame, FrameElement which) {
  return frame.elements[static_cast<std::size_t>(which)];
}

// Colour sequence and character of one element.
std::string coloured(const FrameDef& frame, FrameElement which) {
  const FrameElementDef& e = element(frame, which);
  return e.colour.sequence + static_cast<char>(EntryCharacter(e.entry));
}

// Corner, colour of the line once, the run, corner.
std::string horizontalField(const FrameDef& frame, int frameNumber, FrameElement leftCorner,
                            FrameElement line, FrameElement rightCorner) {
  const FrameElementDef& lineElement = element(frame, line);
  std::string run(static_cast<std::size_t>(FrameRunLength(frameNumber)),
                  static_cast<char>(EntryCharacter(lineElement.entry)));
  return coloured(frame, leftCorner) + lineElement.colour.sequence + run +
         coloured(frame, rightCorner);
}

std::string quotedLine(const std::string& field) { return "\"" + field + "\"" + kLineEnd; }

std::string frameLines(const FrameDef& frame, int frameNumber) {
  return quotedLine(horizontalField(frame, frameNumber, TopLeftCorner, TopLine, TopRightCorner)) +
         quotedLine(coloured(frame, LeftVertical)) + quotedLine(coloured(frame, RightVertical)) +
         quotedLine(
             horizontalField(frame, frameNumber, BottomLeftCorner, BottomLine, BottomRightCorner));
}

}  // namespace

int FrameRunLength(int frame) { return 79 - 2 * frame; }

std::string StyleFileBytes(const StyleDraft& draft) {
  int count =
      draft.frameCount < 1 ? 1 : (draft.frameCount > kMaxFrames ? kMaxFrames : draft.frameCount);
  std::string bytes = std::to_string(count) + kLineEnd;
  bytes += frameLines(draft.frames[0], 1);
  bytes += quotedLine(draft.textColour.sequence);
  for (int k = 2; k <= count; ++k) {
    bytes += frameLines(draft.frames[static_cast<std::size_t>(k - 1)], k);
  }
  return bytes;
}

std::string StyleFileName(const StyleDraft& draft) { return draft.name + ".STY"; }

void WriteStyleFile(const StyleDraft& draft) {
  ReplaceFileInCurrentDirectory(StyleFileName(draft), StyleFileBytes(draft));
}
