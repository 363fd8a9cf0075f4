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
// ANSI, TEXT. Paths are host paths, absolute (display_request.h makes them
// from what the operator typed). Before any display file is created, a
// display path naming the bulletin text, one of the kept paths (the
// settings files, the style file in use) or another display path is refused
// with Failure(75) (RefuseUnsafeDisplayPaths), so no caller can destroy its
// text or settings. The engine's writers use it; nothing above the engine
// needs it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/bulletin_reader.h"
#include "generator/generation_observer.h"
#include "generator/text_line_shaping.h"
#include "platform/system/file_writer.h"
#include "platform/system/folder_lock.h"

enum class WriteMode { New, Added };

// The paths of the three display files: as the operator typed them in a
// request (a backslash separates folders, case does not matter for
// existing parts), absolute host paths in a job.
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
  std::string_view before() const { return std::string_view(bytes_).substr(0, textOffset_); }
  // The pieces after the text, CR LF included.
  std::string_view after() const { return std::string_view(bytes_).substr(textOffset_ + width_); }
  // The colour in force where the text starts: the last colour sequence
  // before it, empty when there is none.
  std::string_view textColour() const { return before().substr(textColourOffset_, textColourLength_); }

 private:
  std::string bytes_;
  std::size_t textOffset_;
  std::size_t width_;
  std::size_t textColourOffset_ = 0;
  std::size_t textColourLength_ = 0;
};

// Which display variants a generation writes.
enum class DisplayVariants { All, AnsiOnly };

class DisplayFiles {
 public:
  // Opens the bulletin text and the display files (New: temporary siblings;
  // Added: temporary copies). AnsiOnly opens the ANSI file alone. Nothing
  // is written yet. No display file may be written over one of
  // `keptPaths`.
  DisplayFiles(WriteMode mode, DisplayVariants variants, const std::string& bulletinPath,
               const DisplayPaths& paths, const std::vector<std::string>& keptPaths);
  // Without Close(): every display file is left as it was before.
  ~DisplayFiles();

  std::optional<std::string> ReadTextLine() { return bulletin_.ReadTextLine(); }
  // Without a copy: the view stays valid until the next read.
  bool ReadTextLine(std::string_view& line) {
    const bool read = bulletin_.ReadTextLine(line);
    lastLine_ = line;
    lastLineShaped_ = read && bulletin_.lineHasControl() && NeedsShaping(line);
    return read;
  }
  // Reads every line of the bulletin text and has `row` write its rows:
  // the observer hears of each line longer than `width` before its rows are
  // written, and of every line once its rows are; an observer that answers
  // false stops the generation with GenerationStopped. Returns the number
  // of lines.
  template <typename Row>
  long EachTextLine(std::size_t width, GenerationObserver& observer, Row row) {
    std::string_view line;
    long lines = 0;
    while (ReadTextLine(line)) {
      const std::size_t columns = TextLineColumns();
      if (columns > width) observer.lineCut(TextLineNumber(), columns - width);
      row(line);
      if (!observer.lineWritten(++lines)) throw GenerationStopped();
    }
    return lines;
  }

  // The number in the bulletin text of the line last read (from 1).
  long TextLineNumber() const { return bulletin_.lineNumber(); }
  // The columns the line read last takes (LineColumns), for telling whether
  // a style's text width cuts it.
  std::size_t TextLineColumns() const { return lastLineShaped_ ? LineColumns(lastLine_) : lastLine_.size(); }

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
  // place. Dropped like the other rows for AnsiOnly. Tabs are expanded and
  // colour sequences take no width (text_line_shaping.h): ANSI keeps them
  // and, after a line that holds one, puts the reset sequence and the
  // layout's text colour before the padding, so the style's colours go on
  // as before; MONO and TEXT leave them out.
  void MonoText(const TextRowLayout& layout, std::string_view line) {
    WritePlainText(mono_.get(), layout, line);
  }
  void AnsiText(const TextRowLayout& layout, std::string_view line) {
    if (ansi_ == nullptr) return;
    if (!Shaped(line)) return WriteFitted(*ansi_, layout, line);
    WriteShapedAnsi(*ansi_, layout, line);
  }
  void TextText(const TextRowLayout& layout, std::string_view line) {
    WritePlainText(text_.get(), layout, line);
  }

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
  static void WriteFitted(FileWriter& file, const TextRowLayout& layout, std::string_view line) {
    file.writeOverlaid(layout.bytes(), layout.textOffset(), line.substr(0, layout.width()));
  }
  void WritePlainText(FileWriter* file, const TextRowLayout& layout, std::string_view line) {
    if (file == nullptr) return;
    if (!Shaped(line)) return WriteFitted(*file, layout, line);
    ShapePlain(line, layout.width(), shapeStore_);
    WriteFitted(*file, layout, shapeStore_);
  }
  void WriteShapedAnsi(FileWriter& file, const TextRowLayout& layout, std::string_view line);
  // Whether a line needs shaping; known without a look for the line read last.
  bool Shaped(std::string_view line) const {
    if (line.data() == lastLine_.data() && line.size() == lastLine_.size()) return lastLineShaped_;
    return NeedsShaping(line);
  }

  BulletinReader bulletin_;
  std::unique_ptr<FolderLocks> locks_;  // taken before, given back after the files
  std::unique_ptr<FileWriter> mono_;
  std::unique_ptr<FileWriter> ansi_;
  std::unique_ptr<FileWriter> text_;
  std::string_view lastLine_;
  bool lastLineShaped_ = false;
  std::string shapeStore_;
};
