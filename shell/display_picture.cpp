#include "shell/display_picture.h"

#include <cstring>
#include <vector>

#ifdef BBS_WITH_ANSILOVE
#include <ansilove.h>
#endif

#ifdef BBS_WITH_ANSILOVE

bool CanDrawPictures() { return true; }

namespace {

// The library's context, cleaned on every way out. The screen dump is the
// caller's memory: the context's own buffer (as ansilove_init left it) is
// put back before the clean, so that the library frees only what it made.
class Renderer {
 public:
  Renderer() {
    std::memset(&context_, 0, sizeof context_);
    std::memset(&options_, 0, sizeof options_);
    if (ansilove_init(&context_, &options_) != 0) throw PictureRefused{"libansilove cannot start"};
    ownBuffer_ = context_.buffer;
    ownLength_ = context_.length;
  }
  ~Renderer() {
    context_.buffer = ownBuffer_;
    context_.length = ownLength_;
    ansilove_clean(&context_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  std::string draw(std::vector<std::uint8_t>& dump, int letterWidth) {
    context_.buffer = dump.data();
    context_.length = dump.size();
    options_.columns = kCallerColumns;
    options_.bits = static_cast<std::uint8_t>(letterWidth == 9 ? 9 : 8);
    options_.font = ANSILOVE_FONT_CP437;
    options_.icecolors = false;  // the attribute's top bit blinks
    if (ansilove_binary(&context_, &options_) != 0) {
      const char* error = ansilove_error(&context_);
      throw PictureRefused{error != nullptr ? error : "libansilove failed"};
    }
    return std::string(reinterpret_cast<const char*>(context_.png.buffer),
                       static_cast<std::size_t>(context_.png.length));
  }

 private:
  ansilove_ctx context_;
  ansilove_options options_;
  std::uint8_t* ownBuffer_ = nullptr;
  std::size_t ownLength_ = 0;
};

}  // namespace

std::string DisplayPicturePng(const CallerScreen& screen, int letterWidth) {
  if (screen.rowCount() > kMostPictureRows) {
    throw PictureRefused{"the display has " + std::to_string(screen.rowCount()) +
                         " rows; a picture holds at most " + std::to_string(kMostPictureRows)};
  }
  std::vector<std::uint8_t> dump;
  dump.reserve(static_cast<std::size_t>(screen.rowCount()) * kCallerColumns * 2);
  for (int row = 0; row < screen.rowCount(); ++row) {
    for (int column = 0; column < kCallerColumns; ++column) {
      dump.push_back(screen.cell(row, column).character);
      dump.push_back(screen.cell(row, column).attribute);
    }
  }
  Renderer renderer;
  return renderer.draw(dump, letterWidth);
}

#else

bool CanDrawPictures() { return false; }

std::string DisplayPicturePng(const CallerScreen&, int) { throw PictureRefused{kPicturesNeedLibansilove}; }

#endif
