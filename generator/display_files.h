#pragma once
// One generation's files: the bulletin text and the MONO, ANSI and TEXT
// display files, complete or not at all, also after kill -9 or a power loss
// (platform/files/file_writer.h): a new display is written to temporary
// files beside the display files, an added display is appended to them in
// place, and the set is committed through a journal in the program's own
// folder when the whole display is written; if one file cannot be put in
// place, the others get their old versions back, and a generation killed
// half-way is finished or undone by the next start.
// While the files are open the journal and the display files are locked,
// so that a second generation into the same files waits for the first
// instead of mixing with it.
// Open order (for which failure is reported first): bulletin text, MONO,
// ANSI, TEXT, the board variant (the ANSI file in a board's codes, when
// asked for: board_code_writer.h), which takes no SAUCE record. Paths are host paths, absolute (display_request.h makes them
// from what the operator typed). Before anything is opened, a display path
// naming the bulletin text, one of the kept paths (the settings files, the
// style files of the list and the one in use) or another display path is
// refused with Failure(75) (RefuseUnsafeDisplayPaths), so no caller can
// destroy its text, settings or styles. An ANSI file that ends with a SAUCE
// record keeps one record at its end: an added display goes before it
// (OpenAnsiFile). The engine's writers use it; nothing above the engine
// needs it.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/board_code_writer.h"
#include "generator/bulletin_reader.h"
#include "generator/code_formats.h"
#include "generator/display_variants.h"
#include "generator/row_copies.h"
#include "generator/generation_observer.h"
#include "generator/sauce_record.h"
#include "generator/text_line_shaping.h"
#include "generator/text_rows.h"
#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"

struct DisplayJob;

enum class WriteMode { New, Added };

// The paths of the three display files: as the operator typed them in a
// request (a backslash separates folders, case does not matter for
// existing parts), absolute host paths in a job.
struct DisplayPaths {
  std::string ansi;
  std::string mono;
  std::string text;
  std::string board{};  // the board variant's, when one is written
};

// A text row laid out once for a whole display: the pieces before the
// text, `width` blanks where the text goes, the pieces after it, CR LF.
// Writing a line with it puts the line, cut to the width, over the blanks,
// so a short line needs no padding of its own.
class TextRowLayout {
 public:
  TextRowLayout(std::string_view before, std::size_t width, std::string_view after);
  std::string_view bytes() const { return std::string_view(bytes_.data(), size_); }
  // The same bytes followed by kCopySlack more, for CopyWithSlack.
  const char* paddedBytes() const { return bytes_.data(); }
  std::size_t textOffset() const { return textOffset_; }
  std::size_t width() const { return width_; }
  std::string_view before() const { return bytes().substr(0, textOffset_); }
  // The pieces after the text, CR LF included.
  std::string_view after() const { return bytes().substr(textOffset_ + width_); }
  // The colour in force where the text starts: the last colour sequence
  // before it, empty when there is none.
  std::string_view textColour() const { return before().substr(textColourOffset_, textColourLength_); }
  // The same as an attribute (grey on black when there is none), which the
  // colour codes of a text change.
  TextAttribute textAttribute() const { return textAttribute_; }

 private:
  std::string bytes_;  // the row, then kCopySlack blanks
  std::size_t size_;   // of the row
  std::size_t textOffset_;
  std::size_t width_;
  std::size_t textColourOffset_ = 0;
  std::size_t textColourLength_ = 0;
  TextAttribute textAttribute_ = kNormalAttribute;
};

// What the caller of one generation has found or opened already on the way
// to its job, for the engine to take instead of asking again: the looks and
// listings of the folders made while the job's paths were resolved
// (file_paths.h), and the bulletin text, open already where the caller
// proved first that it can be read. For the one generation that follows the
// job's making: what the looks say may change afterwards.
struct GenerationFinds {
  FolderScans* scans = nullptr;              // null: the engine looks itself
  std::unique_ptr<TextFileReader> bulletin;  // open on the job's bulletin path, or null
};

class DisplayFiles {
 public:
  // Opens the job's bulletin text and the display files (New: temporary
  // siblings; Added: the files themselves, their old lengths in the
  // journal) of the `variants` (the job's, or fewer) that go to a file, and
  // standard output for the one that goes there; the paths of the others
  // are not looked at. Nothing is written yet. No display file may be
  // written over one of the job's kept paths. The job's journal folder is
  // the program's own (absolute), where the journal is kept; its code
  // formats and wrap say how the text is read, its SAUCE fields what ends
  // the ANSI file (an added display onto an ANSI file that ends with a
  // record keeps one record at the end in any case: the old one, updated).
  // `observer` hears of a wait for another generation and of what was
  // recovered first. What `finds` holds is taken (its bulletin text is read
  // from then on).
  DisplayFiles(const DisplayJob& job, DisplayVariants variants, GenerationObserver& observer,
               GenerationFinds& finds);
  // Without Close(): every display file is left as it was before.
  ~DisplayFiles();

  // Calls row(text) for every row of the bulletin text in a text column of
  // `width` (text_rows.h), and tells the observer of every line cut at the
  // width, of the codes the text holds that no display file gets (once for
  // each kind), of a text read as code page 437 for not being UTF-8, of
  // every row written and of the end of the text; GenerationStopped when it
  // asks to stop. Returns the number of rows.
  template <typename Row>
  long EachTextRow(std::size_t width, GenerationObserver& observer, Row row) {
    long rows = 0;
    RowText text;
    bool blank = true;  // nothing but blanks so far
    for (;;) {
      const TextRows::Got got = rows_.Next(width, text);
      if (got != TextRows::Got::Quiet) {
        if (TellAfterRow(observer, got, blank)) return rows;
      }
      if (blank && text.cells.find_first_not_of(' ') != std::string_view::npos) blank = false;
      row(text);
      if (!observer.lineWritten(++rows)) throw GenerationStopped();
    }
  }

  // One row to a variant: the parts one after the other, then CR LF. The
  // parts go straight into the file's buffer. Rows to a variant that goes
  // nowhere are dropped.
  template <typename... Parts>
  void Mono(const Parts&... parts) {
    WriteRow(mono_, parts...);
  }
  template <typename... Parts>
  void Ansi(const Parts&... parts) {
    WriteRow(ansi_, parts...);
    ++ansiRows_;
    if (board_ == nullptr) return;
    boardRow_.clear();
    (boardRow_.append(std::string_view(parts)), ...);
    boardRow_.append("\r\n");
    ToBoard(boardRow_);
  }
  template <typename... Parts>
  void Text(const Parts&... parts) {
    WriteRow(text_, parts...);
  }

  // One text row of a variant: the row's text fitted to the layout's width
  // in its place. Dropped like the other rows of a variant that goes
  // nowhere. MONO and TEXT
  // show its visible characters; ANSI shows its colour changes too and,
  // after a row that holds one, puts the reset sequence and the layout's
  // text colour before the padding, so the style's colours go on as before.
  [[gnu::always_inline]] void MonoText(const TextRowLayout& layout, const RowText& row) { WritePlainText(mono_, layout, row); }
  // The board variant's row of `line`, cut to the layout's width, as
  // WriteFitted writes the ANSI one.
  void BoardFitted(const TextRowLayout& layout, std::string_view line) {
    const std::string_view cells = line.substr(0, layout.width());
    boardRow_ = layout.bytes();
    boardRow_.replace(layout.textOffset(), cells.size(), cells);
    ToBoard(boardRow_);
  }
  [[gnu::always_inline]] void AnsiText(const TextRowLayout& layout, const RowText& row) {
    FileWriter* const ansi = ansi_;
    if (ansi == nullptr && board_ == nullptr) return;
    ++ansiRows_;
    CarriedColours* const carried = row.carried;
    if (!row.plain()) return WriteShapedAnsi(layout, row);
    if (ansi != nullptr) WriteFitted(*ansi, layout, row.cells);
    if (board_ != nullptr) BoardFitted(layout, row.cells);
    // A wrapped line's colour codes in a later row change the colours
    // this row leaves.
    if (carried != nullptr) carried->colours = {layout.textAttribute(), layout.textAttribute()};
  }
  [[gnu::always_inline]] void TextText(const TextRowLayout& layout, const RowText& row) { WritePlainText(text_, layout, row); }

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
  // The layout with `line`, cut to its width, over its blanks, built in
  // place in the file's buffer: each byte copied once, the buffer checked
  // once. Inlined into every style's row loop.
  [[gnu::always_inline]] static void WriteFitted(FileWriter& file, const TextRowLayout& layout,
                                                 std::string_view line) {
    const std::size_t size = layout.bytes().size();
    const std::size_t offset = layout.textOffset();
    const std::size_t shown = std::min(line.size(), layout.width());
    const char* from = layout.paddedBytes();
    char* out = file.room(size + kCopySlack);
    CopyWithSlack(out, from, offset);
    CopyExact(out + offset, line.data(), shown);
    CopyWithSlack(out + offset + shown, from + offset + shown, size - offset - shown);
    file.advance(size);
  }
  [[gnu::always_inline]] static void WritePlainText(FileWriter* file, const TextRowLayout& layout, const RowText& row) {
    if (file != nullptr) WriteFitted(*file, layout, row.cells);
  }
  // After a row that is not Quiet (and at the end of the text): what there
  // is to tell, to the observer; true at the end of the text.
  bool TellAfterRow(GenerationObserver& observer, TextRows::Got got, bool& blank);
  // A text row with colour changes, to the ANSI file and the board variant.
  void WriteShapedAnsi(const TextRowLayout& layout, const RowText& row);
  // ANSI bytes (whole rows) to the board variant in its codes.
  void ToBoard(std::string_view ansiBytes);
  static void TellLeftOut(GenerationObserver& observer, unsigned leftOut, long line);
  // The ANSI file of the display. An added display onto a file that ends
  // with a SAUCE record goes where that record's tail began; Close() puts
  // the tail back after it, updated. The old file is read through the
  // set's lock (its length, tail and lines), every read checked: one that
  // fails is the Failure for it, naming the file.
  void OpenAnsiFile(const std::string& hostPath, WriteMode mode);
  // What ends the ANSI file: nothing, or the SAUCE tail.
  void WriteAnsiTail();

  FileSet set_;  // owns the writers below
  BulletinReader bulletin_;
  TextRows rows_;
  FileWriter* mono_ = nullptr;
  FileWriter* ansi_ = nullptr;
  FileWriter* text_ = nullptr;
  FileWriter* board_ = nullptr;
  BoardCodeWriter boardCodes_;
  std::string boardRow_;  // a row of ANSI bytes for the board variant
  std::string boardOut_;  // the same in the board's codes
  std::string shapeStore_;
  std::optional<SauceFields> sauce_;
  std::optional<SauceTail> oldTail_;     // the SAUCE tail of the ANSI file added to
  unsigned long long oldAnsiBytes_ = 0;  // the ANSI file's own bytes kept before the display
  unsigned long oldAnsiLines_ = 0;       // and their lines, when a new record must tell them
  unsigned long ansiRows_ = 0;           // rows written to the ANSI file
};
