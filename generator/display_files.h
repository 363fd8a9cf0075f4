#pragma once
// One generation's files: the bulletin text and the MONO, ANSI and TEXT
// display files, complete or not at all. A new display writes temporary
// siblings that replace the display files only when the whole display is
// written; an added display is cut back to its previous length on failure.
// Open order (for which failure is reported first): bulletin text, MONO,
// ANSI, TEXT. Paths are taken from TheSettings() and BulletinFile() as the
// operator typed them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "generator/bulletin_reader.h"
#include "platform/file_writer.h"

enum class WriteMode { New, Added };

// A text line fitted to a column width without copying it: the line's first
// characters, then the blanks that pad it.
struct FittedLine {
  std::string_view text;
  std::string_view padding;
};

// Which display variants a generation writes.
enum class DisplayVariants { All, AnsiOnly };

class DisplayFiles {
 public:
  // Opens the bulletin text and the display files. New + All also writes the
  // start rows of a new display (clear-screen line, title rows unless
  // titleNone); New + AnsiOnly writes nothing yet (the external styles write
  // their own start rows).
  DisplayFiles(WriteMode mode, DisplayVariants variants = DisplayVariants::All);
  // Without Close(): every display file is left as it was before.
  ~DisplayFiles();

  std::optional<std::string> ReadTextLine() { return bulletin_.ReadTextLine(); }
  bool ReadTextLine(std::string& line) { return bulletin_.ReadTextLine(line); }

  // One row to a variant: the parts one after the other, then CR LF. The
  // parts go straight into the file's buffer. Rows to MONO and TEXT are
  // dropped for AnsiOnly.
  template <typename... Parts>
  void Mono(const Parts&... parts) {
    WriteRow(mono_.get(), parts...);
  }
  template <typename... Parts>
  void Ansi(const Parts&... parts) {
    WriteRow(ansi_.get(), parts...);
  }
  template <typename... Parts>
  void Text(const Parts&... parts) {
    WriteRow(text_.get(), parts...);
  }

  // Footer rows of an internal display and the final TEXT rule line.
  void WriteFooterRows();
  // Finishes every file and only then puts all of them in place.
  void Close();

 private:
  template <typename Part>
  static void WritePart(FileWriter& file, const Part& part) {
    file.write(std::string_view(part));
  }
  static void WritePart(FileWriter& file, const FittedLine& line) {
    file.write(line.text);
    file.write(line.padding);
  }
  template <typename... Parts>
  static void WriteRow(FileWriter* file, const Parts&... parts) {
    if (file == nullptr) return;
    (WritePart(*file, parts), ...);
    file->write(std::string_view("\r\n", 2));
  }

  WriteMode mode_;
  DisplayVariants variants_;
  BulletinReader bulletin_;
  std::unique_ptr<FileWriter> mono_;
  std::unique_ptr<FileWriter> ansi_;
  std::unique_ptr<FileWriter> text_;
};
