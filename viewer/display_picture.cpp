#include "viewer/display_picture.h"

#include <cstring>
#include <vector>

#ifdef BBS_WITH_ANSILOVE
#include <ansilove.h>

#include "platform/process/loaded_library.h"
#endif

#ifdef BBS_WITH_ANSILOVE

namespace {

// The library is opened only for a picture: it brings some fifty libraries
// of its own (libgd and the image formats), whose loading would slow every
// start of the programs.
class Library {
 public:
  static const Library* open() {
    static const Library library;
    return library.usable_ ? &library : nullptr;
  }

  decltype(&ansilove_init) init = nullptr;
  decltype(&ansilove_error) error = nullptr;
  decltype(&ansilove_clean) clean = nullptr;
  decltype(&ansilove_binary) binary = nullptr;

 private:
  Library() {
    const LoadedLibrary library("libansilove.so." + std::to_string(ANSILOVE_VERSION_MAJOR));
    usable_ = library.find("ansilove_init", init) && library.find("ansilove_error", error) &&
              library.find("ansilove_clean", clean) && library.find("ansilove_binary", binary);
  }
  bool usable_ = false;
};

// The library's context, cleaned on every way out. The screen dump is the
// caller's memory: the context's own buffer (as ansilove_init left it) is
// put back before the clean, so that the library frees only what it made.
class Renderer {
 public:
  explicit Renderer(const Library& library) : library_(library) {
    std::memset(&context_, 0, sizeof context_);
    std::memset(&options_, 0, sizeof options_);
    if (library_.init(&context_, &options_) != 0) throw PictureRefused{"libansilove cannot start"};
    ownBuffer_ = context_.buffer;
    ownLength_ = context_.length;
  }
  ~Renderer() {
    context_.buffer = ownBuffer_;
    context_.length = ownLength_;
    library_.clean(&context_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  std::string draw(std::vector<std::uint8_t>& dump, int columns, const PageLook& look) {
    context_.buffer = dump.data();
    context_.length = dump.size();
    options_.columns = static_cast<std::int16_t>(columns);
    options_.bits = static_cast<std::uint8_t>(look.letterWidth == 9 ? 9 : 8);
    options_.font = ANSILOVE_FONT_CP437;
    options_.icecolors = look.iceColours;
    if (library_.binary(&context_, &options_) != 0) {
      const char* error = library_.error(&context_);
      throw PictureRefused{error != nullptr ? error : "libansilove failed"};
    }
    return std::string(reinterpret_cast<const char*>(context_.png.buffer),
                       static_cast<std::size_t>(context_.png.length));
  }

 private:
  const Library& library_;
  ansilove_ctx context_;
  ansilove_options options_;
  std::uint8_t* ownBuffer_ = nullptr;
  std::size_t ownLength_ = 0;
};

}  // namespace

bool CanDrawPictures() { return Library::open() != nullptr; }

std::string PicturesUnavailable() { return "--png needs libansilove (apt-get install libansilove1)"; }

std::string DisplayPicturePng(const CallerScreen& screen, const PageLook& look) {
  if (screen.rowCount() > kMostPictureRows) {
    throw PictureRefused{"the display has " + std::to_string(screen.rowCount()) +
                         " rows; a picture holds at most " + std::to_string(kMostPictureRows)};
  }
  std::vector<std::uint8_t> dump;
  dump.reserve(static_cast<std::size_t>(screen.rowCount()) * static_cast<std::size_t>(screen.columns()) * 2);
  // Without iCE colours the blink bit goes: the library would otherwise
  // take a blinking black background for dark grey (binary.c subtracts 8
  // only from backgrounds above 8).
  const std::uint8_t kept = look.iceColours ? 0xFF : 0x7F;
  for (int row = 0; row < screen.rowCount(); ++row) {
    for (int column = 0; column < screen.columns(); ++column) {
      dump.push_back(screen.cell(row, column).character);
      dump.push_back(static_cast<std::uint8_t>(screen.cell(row, column).attribute & kept));
    }
  }
  const Library* library = Library::open();
  if (library == nullptr) throw PictureRefused{PicturesUnavailable()};
  Renderer renderer(*library);
  return renderer.draw(dump, screen.columns(), look);
}

#else

bool CanDrawPictures() { return false; }

std::string PicturesUnavailable() { return "--png needs libansilove (apt-get install libansilove-dev)"; }

std::string DisplayPicturePng(const CallerScreen&, const PageLook&) { throw PictureRefused{PicturesUnavailable()}; }

#endif
