#pragma once
// One generation's files: the bulletin text and the MONO, ANSI and TEXT
// display files, complete or not at all, also after kill -9 or a power loss
// (platform/file_writer.h): a new display is written to temporary files
// beside the display files, an added display to temporary copies of them,
// and all of them are put in place together when the whole display is
// written; if one cannot be, the others get their old files back.
// While the files are open the folders that hold them are locked, so that
// a second generation into the same files waits for the first instead of
// mixing with it.
// Open order (for which failure is reported first): bulletin text, MONO,
// ANSI, TEXT. Paths are given as the operator typed them. Before any
// display file is created, a display path naming the bulletin text, a
// settings file, the style file in use or another display path is refused
// with Failure(75) (RefuseUnsafeDisplayPaths), so no caller can destroy its
// text or settings. The engine's writers use it; nothing above the engine
// needs it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "generator/bulletin_reader.h"
#include "platform/file_writer.h"
#include "platform/folder_lock.h"

enum class WriteMode { New, Added };

// The paths of the three display files as the operator typed them (a
// backslash separates folders, case does not matter for existing parts).
struct DisplayPaths {
  std::string ansi;
  std::string mono;
  std::string text;
};

// A text row laid out once for a whole display: the pieces before the
// text, `width` blanks where the text goes, the pieces after it, CR LF.
// Writing a line with it puts the line, cut to the width, over the blanks,
// so a short line needs no padding of its own.
class TextRowLayout {
 public:
  TextRowLayout(std::string_view before, std::size_t width, std::string_view after);
  const std::string& bytes() const { return bytes_; }
  std::size_t textOffset() const { return textOffset_; }
  std::size_t width() const { return width_; }

 private:
  std::string bytes_;
  std::size_t textOffset_;
  std::size_t width_;
};

// Which display variants a generation writes.
enum class DisplayVariants { All, AnsiOnly };

class DisplayFiles {
 public:
  // Opens the bulletin text and the display files (New: temporary siblings;
  // Added: temporary copies). AnsiOnly opens the ANSI file alone. Nothing
  // is written yet. `styleFilePath` is the style file the display is made
  // from, if any: no display file may be written over it.
  DisplayFiles(WriteMode mode, DisplayVariants variants, const std::string& bulletinPath,
               const DisplayPaths& paths, const std::string& styleFilePath = std::string());
  // Without Close(): every display file is left as it was before.
  ~DisplayFiles();

  std::optional<std::string> ReadTextLine() { return bulletin_.ReadTextLine(); }
  // Without a copy: the view stays valid until the next read.
  bool ReadTextLine(std::string_view& line) { return bulletin_.ReadTextLine(line); }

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

  // One text row of a variant: `line` fitted to the layout's width in its
  // place. Dropped like the other rows for AnsiOnly.
  void MonoText(const TextRowLayout& layout, std::string_view line) { WriteText(mono_.get(), layout, line); }
  void AnsiText(const TextRowLayout& layout, std::string_view line) { WriteText(ansi_.get(), layout, line); }
  void TextText(const TextRowLayout& layout, std::string_view line) { WriteText(text_.get(), layout, line); }

  // Finishes every file and only then puts all of them in place.
  void Close();

 private:
  template <typename Part>
  static void WritePart(FileWriter& file, const Part& part) {
    file.write(std::string_view(part));
  }
  template <typename... Parts>
  static void WriteRow(FileWriter* file, const Parts&... parts) {
    if (file == nullptr) return;
    (WritePart(*file, parts), ...);
    file->writeLineEnd();
  }
  static void WriteText(FileWriter* file, const TextRowLayout& layout, std::string_view line) {
    if (file == nullptr) return;
    file->writeOverlaid(layout.bytes(), layout.textOffset(), line.substr(0, layout.width()));
  }

  BulletinReader bulletin_;
  std::unique_ptr<FolderLocks> locks_;  // taken before, given back after the files
  std::unique_ptr<FileWriter> mono_;
  std::unique_ptr<FileWriter> ansi_;
  std::unique_ptr<FileWriter> text_;
};
