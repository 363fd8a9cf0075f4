#include "shell/show_command.h"

#include <cerrno>

#include "platform/system/command_line_guard.h"
#include "platform/system/failure.h"
#include "platform/system/file_reader.h"
#include "shell/terminal_view.h"
#include "platform/system/failure_messages.h"

namespace {

// Output in pieces of about this size, so that a large file needs little
// memory and a pager sees the first rows at once.
constexpr std::size_t kOutputPiece = 64 * 1024;

struct OutputRefused {
  int error;
};

void flushPiece(std::string& piece, std::FILE* out) {
  errno = 0;
  if (!WriteText(out, piece)) throw OutputRefused{errno == 0 ? EIO : errno};
  piece.clear();
}

void showOne(const std::string& file, const std::array<std::string, 256>& glyphs, std::FILE* out) {
  // Display files of any size, and displays coming through a pipe.
  TextFileReader in(file, ReadSource::Stream);
  TerminalView view(glyphs);
  std::string piece;
  for (std::string_view bytes = in.buffered(); !bytes.empty(); bytes = in.buffered()) {
    view.feed(bytes, piece);
    in.skip(bytes.size());
    if (piece.size() >= kOutputPiece) flushPiece(piece, out);
  }
  view.finish(piece);
  flushPiece(piece, out);
}

}  // namespace

int ShowDisplayFiles(const std::vector<std::string>& files, const std::array<std::string, 256>& glyphs,
                     const CommandLineStreams& streams) {
  int status = 0;
  for (const std::string& file : files) {
    try {
      showOne(file, glyphs, streams.out);
    } catch (const OutputRefused& refused) {
      WriteText(
          streams.err,
          FailureLine("placardo", Failure(FailureNumberFromErrno(refused.error)), "standard output") + "\n");
      return 1;
    } catch (...) {
      // Out of memory as well: told, and the next file shown.
      WriteText(streams.err, FailureLine("placardo", CurrentFailure(), file) + "\n");
      status = 1;
    }
  }
  return status;
}
