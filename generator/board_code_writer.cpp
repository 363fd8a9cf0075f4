#include "generator/board_code_writer.h"

#include <cstdio>

namespace {

constexpr char kEscape = 27;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

void BoardCodeWriter::appendColour(std::uint8_t attribute, std::string& out) const {
  char code[8];
  switch (format_) {
    case CodeFormat::CtrlA: {
      out += "\x01N";
      if ((attribute & 0x08) != 0) out += "\x01H";
      if ((attribute & 0x80) != 0) out += "\x01I";
      out += kCtrlA;
      out += kCtrlAForegrounds[attribute & 0x07];
      if (const int background = (attribute >> 4) & 0x07; background != 0) {
        out += kCtrlA;
        out += static_cast<char>('0' + kOtherColourOrder[static_cast<std::size_t>(background)]);
      }
      return;
    }
    case CodeFormat::Pipe: {
      const int background = (attribute >> 4) & 0x07;
      std::snprintf(code, sizeof code, "|%02d|%02d", attribute & 0x0F,
                    ((attribute & 0x80) != 0 ? 24 : 16) + background);
      out += code;
      return;
    }
    case CodeFormat::PcBoard:
    case CodeFormat::Ansi:
      break;
  }
  const unsigned value = attribute == 0x00 ? 0x80U : attribute == 0xFF ? 0x7FU : attribute;
  std::snprintf(code, sizeof code, "@X%02X", value);
  out += code;
}

void BoardCodeWriter::appendCharacter(char c, std::string_view after, std::string& out) {
  switch (format_) {
    case CodeFormat::CtrlA:
      if (c == kCtrlA) {
        out += "\x01"
               "A";
        return;
      }
      break;
    case CodeFormat::Pipe:
      if (c == '|') {
        out += "||";
        return;
      }
      break;
    case CodeFormat::PcBoard:
      // "@" then "X" and two hex digits would read as a code: the colour's
      // code again keeps them apart.
      if (c == 'X' && !out.empty() && out.back() == '@' && after.size() >= 2 && IsHexDigit(after[0]) &&
          IsHexDigit(after[1])) {
        appendColour(static_cast<std::uint8_t>(shown_), out);
      }
      break;
    case CodeFormat::Ansi:
      break;
  }
  out += c;
}

void BoardCodeWriter::translate(std::string_view ansi, std::string& out) {
  std::size_t at = 0;
  while (at < ansi.size()) {
    const char c = ansi[at];
    if (c == kEscape) {
      if (at + 1 < ansi.size() && ansi[at + 1] == '[') {
        const std::string_view rest = ansi.substr(at);
        const ControlSequenceShape shape = ReadControlSequence(rest);
        if (shape.end == ControlSequenceShape::End::Final && shape.plainParameters) {
          const std::string_view sequence = rest.substr(0, shape.length);
          if (shape.final == 'm') state_.apply(SequenceParameters(sequence));
          if (shape.final == 'J' && SequenceParameters(sequence).at(0, 0) == 2) {
            out += format_ == CodeFormat::CtrlA ? "\x01L" : format_ == CodeFormat::Pipe ? "|CL" : "@CLS@";
          }
        }
        at += shape.length > 0 ? shape.length : 1;
        continue;
      }
      ++at;  // no ESC reaches the board's file
      continue;
    }
    if (c == '\r' || c == '\n') {
      out += c;
      ++at;
      continue;
    }
    const std::uint8_t attribute = state_.attribute();
    if (attribute != shown_) {
      appendColour(attribute, out);
      shown_ = attribute;
    }
    appendCharacter(c, ansi.substr(at + 1), out);
    ++at;
  }
}
