#pragma once
// The kinds of colour codes a bulletin text may hold, as a small set: ANSI
// colour sequences, and the codes sysops know from their own board software
// (board_codes.h says what each looks like).

#include <cstdint>
#include <optional>
#include <string_view>

// Synchronet's Ctrl-A codes: their lead byte, and the foreground letters
// in the order of the PC colour numbers (0 black, 1 blue ... 7 light grey).
inline constexpr char kCtrlA = 1;
inline constexpr std::string_view kCtrlAForegrounds = "KBGCRMYW";

enum class CodeFormat : std::uint8_t {
  Ansi = 1,     // ESC "[" ... "m"
  Pipe = 2,     // "|00" .. "|31" and "||" (Mystic, Renegade, ENiGMA)
  CtrlA = 4,    // Ctrl-A and one character (Synchronet)
  PcBoard = 8,  // "@X" and two hex digits (PCBoard, Wildcat)
};

class CodeFormats {
 public:
  // No format: every byte of a text is text (an escape sequence excepted,
  // which never reaches a display file as it stands).
  constexpr CodeFormats() = default;
  static constexpr CodeFormats All() {
    return CodeFormats()
        .with(CodeFormat::Ansi)
        .with(CodeFormat::Pipe)
        .with(CodeFormat::CtrlA)
        .with(CodeFormat::PcBoard);
  }
  constexpr bool has(CodeFormat format) const { return (bits_ & static_cast<std::uint8_t>(format)) != 0; }
  constexpr CodeFormats with(CodeFormat format) const {
    CodeFormats formats = *this;
    formats.bits_ = static_cast<std::uint8_t>(bits_ | static_cast<std::uint8_t>(format));
    return formats;
  }
  friend constexpr bool operator==(CodeFormats, CodeFormats) = default;

 private:
  std::uint8_t bits_ = 0;
};

// The codes of a text that reach no display file, as a bit each.
enum class LeftOutCodes : unsigned {
  EscapeSequences = 1,  // escape sequences other than colour
  CtrlACodes = 2,       // Ctrl-A codes other than colour
};

// The formats of a list as a command line names them: "ansi", "pipe",
// "ctrl-a" and "pcboard" separated by commas, in any order, or "none".
// Nothing for an empty list, an empty or unknown name, or "none" beside
// another name.
std::optional<CodeFormats> CodeFormatsNamed(std::string_view list);

// The board codes a board variant is written in, as a command line names
// them: "ctrl-a", "pipe" or "pcboard"; nothing for any other name.
std::optional<CodeFormat> BoardCodesNamed(std::string_view name);
