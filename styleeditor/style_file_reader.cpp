#include "styleeditor/style_file_reader.h"

#include <cctype>
#include <optional>
#include <vector>

#include "colours/colour_pickers.h"
#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reader.h"
#include "platform/text/cp437.h"
#include "styleeditor/style_file.h"

namespace {

// A style of five frames is under 3000 bytes; a file far larger is no style.
constexpr std::size_t kLargestStyleFile = 64 * 1024;
constexpr std::size_t kLongestName = 8;

// Screen numbers of the ANSI colours 30..37 / 40..47 (black, red, green,
// brown, blue, magenta, cyan, grey).
constexpr int kPcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The screen colours a sequence the pickers never make shows: its SGR
// numbers read as a DOS terminal would (0 reset, 1 bright, 5 blink, 30-37,
// 40-47).
ElementColour colourOfUnknownSequence(const std::string& sequence) {
  int foreground = 7;
  int background = 0;
  bool bright = false;
  bool blink = false;
  std::size_t at = 2;  // past ESC [
  while (at < sequence.size()) {
    int number = 0;
    while (at < sequence.size() && std::isdigit(static_cast<unsigned char>(sequence[at]))) {
      if (number < 1000) number = number * 10 + (sequence[at] - '0');
      ++at;
    }
    if (number == 0) {
      foreground = 7;
      background = 0;
      bright = blink = false;
    } else if (number == 1) {
      bright = true;
    } else if (number == 5) {
      blink = true;
    } else if (number >= 30 && number <= 37) {
      foreground = kPcColourOfAnsi[number - 30];
    } else if (number >= 40 && number <= 47) {
      background = kPcColourOfAnsi[number - 40];
    }
    ++at;  // the ';' or the final 'm'
  }
  return {foreground + (bright ? 8 : 0) + (blink ? 16 : 0), background, sequence};
}

ElementColour colourOf(const std::string& sequence) {
  if (sequence.empty()) return {};
  if (std::optional<ColourChoice> choice = ChoiceOfSequence(sequence)) {
    return {choice->foregroundNumber, choice->backgroundNumber, sequence};
  }
  return colourOfUnknownSequence(sequence);
}

// The length of the colour sequence ESC [ digits-and-semicolons m at the
// start of text; 0 when there is none.
std::size_t sequenceLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  for (std::size_t at = 2; at < text.size(); ++at) {
    if (text[at] == 'm') return at + 1;
    if (!std::isdigit(static_cast<unsigned char>(text[at])) && text[at] != ';') return 0;
  }
  return 0;
}

// One part of a field: an element with its optional colour, drawn `count`
// times (1 for corners and sides, the run length for a line).
struct Part {
  FrameElement element;
  std::size_t count;
};

struct Parsed {
  std::string sequence;
  unsigned char character = 0;
};

// Matches parts[index...] against text; a colour may stand before each
// part's characters or not, and both readings are tried, since a character
// of code 27 could start what looks like a sequence.
bool matchParts(std::string_view text, const std::vector<Part>& parts, std::size_t index,
                std::vector<Parsed>& found) {
  if (index == parts.size()) return text.empty();
  const Part& part = parts[index];
  auto tryFrom = [&](std::size_t colourLength) {
    std::string_view rest = text.substr(colourLength);
    if (rest.size() < part.count) return false;
    const char character = rest[0];
    for (std::size_t i = 1; i < part.count; ++i) {
      if (rest[i] != character) return false;
    }
    found[index] = {std::string(text.substr(0, colourLength)), static_cast<unsigned char>(character)};
    return matchParts(rest.substr(part.count), parts, index + 1, found);
  };
  const std::size_t colourLength = sequenceLength(text);
  return (colourLength > 0 && tryFrom(colourLength)) || tryFrom(0);
}

// Reads the lines of a style file: the count, then quoted fields.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view bytes) : bytes_(bytes) {}

  int line() const { return line_; }

  // The frame count line: blanks, one digit 1..5, blanks, the line end.
  int frameCount() {
    skipBlanks();
    if (at_ >= bytes_.size() || bytes_[at_] < '1' || bytes_[at_] > '5') {
      throw NotAStyleFile("line 1 should hold the frame count, 1 to 5");
    }
    const int count = bytes_[at_++] - '0';
    skipBlanks();
    lineEnd("line 1 should hold the frame count, 1 to 5");
    return count;
  }

  // A double quote, the field's bytes, a double quote, the line end.
  std::string_view quotedField(const std::string& what) {
    ++line_;
    const std::string where = "line " + std::to_string(line_) + ", " + what;
    if (at_ >= bytes_.size()) throw NotAStyleFile(where + ": the file ends before it");
    if (bytes_[at_] != '"') throw NotAStyleFile(where + ": should be in double quotes");
    const std::size_t close = bytes_.find('"', at_ + 1);
    if (close == std::string_view::npos) throw NotAStyleFile(where + ": the closing quote is missing");
    std::string_view field = bytes_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    lineEnd(where + ": nothing may follow the closing quote");
    return field;
  }

  // Only line ends and an end-of-file mark may follow the last field.
  void end() {
    while (at_ < bytes_.size() && (bytes_[at_] == '\r' || bytes_[at_] == '\n' || bytes_[at_] == '\x1a')) {
      ++at_;
    }
    if (at_ < bytes_.size()) {
      throw NotAStyleFile("line " + std::to_string(line_ + 1) + ": more than the frame count says");
    }
  }

 private:
  void skipBlanks() {
    while (at_ < bytes_.size() && bytes_[at_] == ' ') ++at_;
  }
  // CR LF, LF, or the end of the file.
  void lineEnd(const std::string& complaint) {
    if (at_ >= bytes_.size()) return;
    if (bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') {
      at_ += 2;
    } else if (bytes_[at_] == '\n') {
      ++at_;
    } else {
      throw NotAStyleFile(complaint);
    }
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  int line_ = 1;
};

void readFrameFields(FieldCursor& cursor, FrameDef& frame, int number) {
  const std::string ofFrame = " of frame " + std::to_string(number);
  const auto run = static_cast<std::size_t>(FrameRunLength(number));
  struct FieldShape {
    const char* name;
    std::string expected;
    std::vector<Part> parts;
  };
  const FieldShape fields[] = {
      {"the top row",
       "a corner, " + std::to_string(run) + " line characters and a corner",
       {{TopLeftCorner, 1}, {TopLine, run}, {TopRightCorner, 1}}},
      {"the left side", "one character", {{LeftVertical, 1}}},
      {"the right side", "one character", {{RightVertical, 1}}},
      {"the bottom row",
       "a corner, " + std::to_string(run) + " line characters and a corner",
       {{BottomLeftCorner, 1}, {BottomLine, run}, {BottomRightCorner, 1}}},
  };
  for (const FieldShape& shape : fields) {
    const std::string what = std::string(shape.name) + ofFrame;
    std::string_view field = cursor.quotedField(what);
    std::vector<Parsed> found(shape.parts.size());
    if (!matchParts(field, shape.parts, 0, found)) {
      throw NotAStyleFile("line " + std::to_string(cursor.line()) + ", " + what + ": should be " +
                          shape.expected + ", each after its colour");
    }
    for (std::size_t i = 0; i < shape.parts.size(); ++i) {
      FrameElementDef& element = frame.elements[static_cast<std::size_t>(shape.parts[i].element)];
      element.entry = std::to_string(found[i].character);
      element.colour = colourOf(found[i].sequence);
    }
  }
}

bool hasStyleExtension(const std::string& text) {
  return text.size() > 4 && UpperCased(text.substr(text.size() - 4)) == ".STY";
}

}  // namespace

StyleDraft StyleDraftFromBytes(std::string_view bytes) {
  StyleDraft draft;
  FieldCursor cursor(bytes);
  draft.frameCount = cursor.frameCount();
  readFrameFields(cursor, draft.frames[0], 1);
  std::string_view text = cursor.quotedField("the text colour");
  if (!text.empty() && sequenceLength(text) != text.size()) {
    throw NotAStyleFile("line 6, the text colour: should be one colour sequence or nothing");
  }
  draft.textColour = colourOf(std::string(text));
  for (int frame = 2; frame <= draft.frameCount; ++frame) {
    readFrameFields(cursor, draft.frames[static_cast<std::size_t>(frame - 1)], frame);
  }
  cursor.end();
  return draft;
}

std::string StyleFilePath(const std::string& written) {
  return ResolveOperatorPath(hasStyleExtension(written) ? written : written + ".STY");
}

StyleDraft OpenStyleFile(const std::string& written) {
  const std::string path = StyleFilePath(written);
  std::string name = path.substr(path.find_last_of('/') + 1);
  name = UpperCased(name.substr(0, name.size() - 4));
  if (name.empty() || name.size() > kLongestName) {
    throw NotAStyleFile("a style name has 1 to 8 characters");
  }

  TextFileReader in(path);
  std::string bytes;
  for (std::string_view piece = in.buffered(); !piece.empty(); piece = in.buffered()) {
    bytes.append(piece);
    in.skip(piece.size());
    if (bytes.size() > kLargestStyleFile) throw NotAStyleFile("far too large for a style file");
  }
  StyleDraft draft = StyleDraftFromBytes(bytes);
  draft.name = name;
  return draft;
}
