#include "generator/escape_sequences.h"

namespace {

constexpr char kEscape = 27;
constexpr char kBell = 7;
constexpr char kCancel = 24;
constexpr int kLargestParameter = 9999;

bool InRange(char c, int low, int high) {
  const int value = static_cast<unsigned char>(c);
  return value >= low && value <= high;
}

// The colour table: what each parameter (or range of them) does.
enum class Change : std::uint8_t {
  Normal,
  Bold,
  NotBold,
  Blink,
  NoBlink,
  Reverse,
  NotReversed,
  Conceal,
  Show,
  Foreground,        // first + ANSI colour
  BrightForeground,  // the same, bright
  GreyForeground,
  Background,
  BlackBackground,
  Extended,  // 38 and 48: their own parameters follow
};
struct ColourRule {
  int first;
  int last;
  Change change;
};
constexpr ColourRule kColourRules[] = {
    {0, 0, Change::Normal},          {1, 1, Change::Bold},
    {22, 22, Change::NotBold},       {5, 6, Change::Blink},
    {25, 25, Change::NoBlink},       {7, 7, Change::Reverse},
    {27, 27, Change::NotReversed},   {8, 8, Change::Conceal},
    {28, 28, Change::Show},          {30, 37, Change::Foreground},
    {90, 97, Change::BrightForeground}, {39, 39, Change::GreyForeground},
    {40, 47, Change::Background},    {100, 107, Change::Background},
    {49, 49, Change::BlackBackground}, {38, 38, Change::Extended},
    {48, 48, Change::Extended},
};

}  // namespace

ControlSequenceShape ReadControlSequence(std::string_view bytes, std::size_t most) {
  ControlSequenceShape shape;
  const std::size_t end = bytes.size() < most ? bytes.size() : most;
  std::size_t at = 2;
  for (; at < end && InRange(bytes[at], 0x30, 0x3F); ++at) {
    const char c = bytes[at];
    if (!(c >= '0' && c <= '9') && c != ';') shape.plainParameters = false;
  }
  for (; at < end && InRange(bytes[at], 0x20, 0x2F); ++at) shape.plainParameters = false;
  shape.length = at;
  if (at == end) {
    shape.end = end == bytes.size() ? ControlSequenceShape::End::Open : ControlSequenceShape::End::TooLong;
    return shape;
  }
  if (!InRange(bytes[at], 0x40, 0x7E)) {
    shape.end = ControlSequenceShape::End::Broken;
    return shape;
  }
  shape.end = ControlSequenceShape::End::Final;
  shape.final = bytes[at];
  shape.length = at + 1;
  return shape;
}

StringEnd ReadControlStringEnd(std::string_view bytes, std::size_t from) {
  for (std::size_t at = from; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == kBell || c == kCancel) return {at + 1, false};
    if (c == kEscape) {
      if (at + 1 == bytes.size()) return {bytes.size(), true};
      return {bytes[at + 1] == '\\' ? at + 2 : at, false};
    }
  }
  return {bytes.size(), true};
}

SequenceParameters::SequenceParameters(std::string_view sequence) {
  if (sequence.size() < 3) return;
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (parameters.empty()) return;
  int value = -1;
  for (const char c : parameters) {
    if (c == ';') {
      if (count_ < kMostSequenceParameters) values_[count_++] = value;
      value = -1;
    } else if (c >= '0' && c <= '9') {
      value = value < 0 ? c - '0' : value * 10 + (c - '0');
      if (value > kLargestParameter) value = kLargestParameter;
    }
  }
  if (count_ < kMostSequenceParameters) values_[count_++] = value;
}

ColourState ColourState::Of(std::uint8_t attribute) {
  ColourState state;
  state.foreground = static_cast<std::uint8_t>(attribute & 0x07);
  state.bold = (attribute & 0x08) != 0;
  state.background = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
  state.blink = (attribute & 0x80) != 0;
  return state;
}

void ColourState::apply(const SequenceParameters& parameters) {
  const std::size_t count = parameters.count() > 0 ? parameters.count() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const int value = parameters.at(i, 0);
    for (const ColourRule& rule : kColourRules) {
      if (value < rule.first || value > rule.last) continue;
      const auto colour = kOtherColourOrder[static_cast<std::size_t>((value - rule.first) & 7)];
      switch (rule.change) {
        case Change::Normal:
          *this = ColourState();
          break;
        case Change::Bold:
          bold = true;
          break;
        case Change::NotBold:
          bold = false;
          break;
        case Change::Blink:
          blink = true;
          break;
        case Change::NoBlink:
          blink = false;
          break;
        case Change::Reverse:
          reverse = true;
          break;
        case Change::NotReversed:
          reverse = false;
          break;
        case Change::Conceal:
          concealed = true;
          break;
        case Change::Show:
          concealed = false;
          break;
        case Change::Foreground:
          foreground = colour;
          break;
        case Change::BrightForeground:
          foreground = static_cast<std::uint8_t>(colour | 8);
          break;
        case Change::GreyForeground:
          foreground = 7;
          break;
        case Change::Background:
          background = colour;
          break;
        case Change::BlackBackground:
          background = 0;
          break;
        case Change::Extended: {
          const int kind = parameters.at(i + 1, -1);
          i += kind == 5 ? 2 : kind == 2 ? 4 : 1;
          break;
        }
      }
      break;
    }
  }
}

std::uint8_t ColourState::attribute() const {
  int shownForeground = reverse ? background : foreground;
  const int shownBackground = reverse ? (foreground & 7) : background;
  if (bold) shownForeground |= 8;
  if (concealed) shownForeground = shownBackground;
  return static_cast<std::uint8_t>(shownForeground | shownBackground << 4 | (blink ? 0x80 : 0));
}
