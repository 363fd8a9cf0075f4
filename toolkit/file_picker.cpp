#include "toolkit/file_picker.h"

#include <algorithm>
#include <utility>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "toolkit/cells.h"
#include "toolkit/file_picker_chunk.h"
#include "toolkit/file_picker_layout.h"
#include "toolkit/file_picker_page.h"
#include "toolkit/file_picker_palette.h"
#include "toolkit/screen_image.h"
#include "toolkit/sounds.h"

namespace {

// Sixteen screens' worth of cells.
constexpr long long kLargestPickerCells = 16LL * kScreenCells;

std::string PreparedFileSpec(const std::string& fileSpec) {
  const std::size_t first = fileSpec.find_first_not_of(' ');
  std::string mask = first == std::string::npos
                         ? std::string()
                         : fileSpec.substr(first, fileSpec.find_last_not_of(' ') - first + 1);
  if (mask.empty() || mask.back() == ':' || mask.back() == '\\' || mask.back() == '/') mask += "*.*";
  return mask;
}

// The title's last width - 4 characters.
std::string CutTitle(const std::string& title, int width) {
  const std::size_t room = static_cast<std::size_t>(std::max(width - 4, 0));
  return title.size() > room ? title.substr(title.size() - room) : title;
}

bool Acceptable(int attributes, int options) {
  if (attributes & entry_bits::VolumeLabel) return (options & picker_options::AcceptVolumeLabel) != 0;
  if (attributes & entry_bits::Directory) return (options & picker_options::AcceptDirectories) != 0;
  return (options & picker_options::AcceptFiles) != 0;
}

bool Printable(const KeyCode& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
         static_cast<unsigned char>(key[0]) <= 126;
}

// Puts the screen under the window back however the picker is left.
class SavedArea {
 public:
  explicit SavedArea(const PickerWindow& window) : window_(window) {
    GrabImage(window.top, window.left, window.height, window.width, saved_);
  }
  SavedArea(const SavedArea&) = delete;
  SavedArea& operator=(const SavedArea&) = delete;
  ~SavedArea() { ShowImage(window_.top, window_.left, window_.height, window_.width, saved_); }

 private:
  PickerWindow window_;
  ScreenImage saved_;
};

// Everything one picker call knows: the window, the loaded chunk and where
// the page and the selection are in it.
class PickerSession {
 public:
  PickerSession(PickerWindow window, const std::string& mask, int searchAttributes, int chunkBytes,
                int chunkLimit)
      : window_(std::move(window)),
        palette_(CurrentPickerPalette()),
        grid_(ComputePickerGrid(window_.height, window_.width, palette_.fieldWidth)),
        reader_(mask, searchAttributes, ChunkEntries(chunkBytes, grid_.pageSize, palette_.fieldWidth),
                palette_.fieldWidth),
        chunkLimit_(chunkLimit) {}

  void showBusyWindow() const {
    ScreenImage image;
    FrameImage(window_.title, window_.height, window_.width, image);
    ShowImage(window_.top, window_.left, window_.height, window_.width, image);
    const std::string wait =
        std::string(" Wait...").substr(0, static_cast<std::size_t>(std::max(window_.width - 2, 0)));
    if (window_.height > 2) PutText(window_.top + 1, window_.left + 1, wait, palette_.busy);
    TheBackend().presentFrame(TheScreen());
  }

  void readFirst() { code_ = reader_.readFirst(chunk_); }

  bool message() const { return chunk_.count() == 0; }
  int pagesInChunk() const { return std::max((chunk_.count() + grid_.pageSize - 1) / grid_.pageSize, 1); }
  int firstOnPage() const { return (page_ - 1) * grid_.pageSize; }
  int countOnPage() const {
    if (message()) return 1;
    return std::clamp(chunk_.count() - firstOnPage(), 0, grid_.pageSize);
  }
  bool earlierPage() const { return !message() && (page_ > 1 || reader_.chunkNumber() > 1); }
  bool laterPage() const { return !message() && (page_ < pagesInChunk() || reader_.mayHaveMore()); }

  std::string field(int entry) const {
    if (message()) return MessageField(code_, palette_.fieldWidth);
    const std::size_t width = static_cast<std::size_t>(palette_.fieldWidth);
    return chunk_.names.substr(static_cast<std::size_t>(firstOnPage() + entry - 1) * width, width);
  }
  int attributes(int entry) const { return message() ? 0 : chunk_.attribute(firstOnPage() + entry - 1); }
  std::string entryName(int entry) const {
    if (!message()) return chunk_.fullNames[static_cast<std::size_t>(firstOnPage() + entry - 1)];
    std::string text = field(entry);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  void showPage() const {
    PickerPage page;
    for (int k = 1; k <= countOnPage(); ++k) page.fields.push_back(field(k));
    page.earlier = earlierPage();
    page.later = laterPage();
    ShowPickerPage(window_, grid_, palette_, page);
  }

  // Runs the page and returns the key that left it, with the selection kept.
  KeyCode runPage(int options) {
    // A message entry is not a choice: it gets no highlight.
    const int effectiveOptions = message() ? 0 : options;
    const int highlight = effectiveOptions == 0 ? palette_.names : palette_.highlight;
    return RunPickerPage(window_, grid_, countOnPage(), palette_.names, highlight, selection_);
  }

  // Each returns whether the page changed.
  bool pageUp() {
    if (!earlierPage()) return false;
    BlinkArrow(UpArrowColumn(window_));
    if (page_ > 1) {
      --page_;
    } else {
      code_ = reader_.readPrevious(chunk_);
      page_ = pagesInChunk();
    }
    return true;
  }

  bool pageDown() {
    if (message()) return false;
    if (page_ < pagesInChunk()) {
      BlinkArrow(DownArrowColumn(window_));
      ++page_;
      return true;
    }
    const bool withinLimit = chunkLimit_ == 0 || reader_.chunkNumber() < chunkLimit_;
    if (!reader_.mayHaveMore() || !withinLimit) return false;
    BlinkArrow(DownArrowColumn(window_));
    // Read aside: a next chunk without entries leaves the current one in
    // place, only without its arrow, instead of stranding the operator on
    // an empty page.
    PickerChunk next;
    const int code = reader_.readNext(next);
    if (next.count() > 0) {
      chunk_ = std::move(next);
      code_ = code;
      page_ = 1;
    }
    return true;
  }

  int selection() const { return selection_; }

 private:
  // The arrow of the paging direction shows in the busy colour until the
  // new page replaces it.
  void BlinkArrow(int column) const {
    if (!ArrowsFit(window_)) return;
    PaintBlock(ArrowRow(window_), column, 1, 1, palette_.busy);
    TheBackend().presentFrame(TheScreen());
  }

  PickerWindow window_;
  PickerPalette palette_;
  PickerGrid grid_;
  ChunkReader reader_;
  int chunkLimit_;
  PickerChunk chunk_;
  int code_ = search_codes::NoMoreFiles;
  int page_ = 1;
  int selection_ = 1;
};

}  // namespace

PickerResult FilePicker(const PickerRequest& request) {
  const auto& [top, left, height, width, fileSpec, searchAttributes, title, chunkBytes, chunkLimit, options] =
      request;
  // The window is composed in memory at its full size: one far larger than
  // any screen would only exhaust memory, so it is refused as out of memory
  // before anything is drawn, as is one placed beyond the toolkit's 16-bit
  // numbers, where its arithmetic could overflow.
  if (height < 0 || width < 0 || static_cast<long long>(height) * width > kLargestPickerCells ||
      top < -32768 || top > 32767 || left < -32768 || left > 32767) {
    throw Failure(kOutOfMemory, "file picker window too large");
  }
  const PickerWindow window{top, left, height, width, CutTitle(title, width)};
  SavedArea savedArea(window);
  PickerSession session(window, PreparedFileSpec(fileSpec), searchAttributes, chunkBytes, chunkLimit);
  session.showBusyWindow();
  session.readFirst();

  KeyCode key;
  bool showPage = true;
  while (true) {
    if (showPage) session.showPage();
    showPage = false;
    key = session.runPage(options);
    if (key == keys::Esc) break;
    if (key == keys::Enter) {
      if (!session.message() && Acceptable(session.attributes(session.selection()), options)) break;
      if (!session.message() && options != 0) Beep();
      continue;
    }
    if ((options & picker_options::PrintableKeyEnds) != 0 && Printable(key)) break;
    if (key == keys::PgUp) showPage = session.pageUp();
    if (key == keys::PgDn) showPage = session.pageDown();
  }

  return PickerResult{.field = session.field(session.selection()),
                      .attributes = session.attributes(session.selection()),
                      .lastKey = key,
                      .entryName = session.entryName(session.selection())};
}
