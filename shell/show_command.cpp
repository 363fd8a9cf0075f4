#include "shell/show_command.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewer/caller_screen.h"
#include "viewer/display_web_page.h"
#include "generator/sauce_record.h"
#include "platform/process/command_line_guard.h"
#include "platform/process/failure.h"
#include "platform/process/failure_messages.h"
#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"
#include "platform/terminal/locale_glyphs.h"
#include "platform/text/printable_name.h"
#include "platform/text/utf8_text.h"
#include "viewer/display_picture.h"
#include "viewer/terminal_view.h"

namespace {

// Output in pieces of about this size, so that a large file needs little
// memory and a pager sees the first rows at once; a quarter of this cost
// 0.8 ms more on a 131 MB display, in four times the writes.
constexpr std::size_t kOutputPiece = 256 * 1024;

struct OutputRefused {
  int error;
};

void writeOut(std::string_view bytes, std::FILE* out) {
  errno = 0;
  if (!WriteText(out, bytes)) throw OutputRefused{errno == 0 ? EIO : errno};
}

void reportUnreadable(const Failure& failure, const std::string& operand, const CommandLineStreams& streams) {
  WriteText(streams.err, FailureLine("placardo", failure, OperandName(operand)) + "\n");
}

int reportOutputRefused(const OutputRefused& refused, const std::string& output,
                        const CommandLineStreams& streams) {
  WriteText(streams.err,
            FailureLine("placardo", Failure(FailureNumberFromErrno(refused.error)), output) + "\n");
  return 1;
}

void showOnTerminal(const std::string& operand, const std::array<std::string, 256>& glyphs, std::FILE* out) {
  // Display files of any size, and displays coming through a pipe.
  TextFileReader in(OperandPath(operand), ReadSource::Stream);
  TerminalView view(glyphs);
  for (std::string_view bytes = in.buffered(); !bytes.empty() && !view.ended(); bytes = in.buffered()) {
    view.feed(bytes);
    in.skip(bytes.size());
    if (view.output().size() >= kOutputPiece) {
      writeOut(view.output(), out);
      view.clearOutput();
    }
  }
  view.finish();
  writeOut(view.output(), out);
}

int showOnTerminal(const ShowRequest& request, const CommandLineStreams& streams) {
  const std::array<std::string, 256> glyphs = Cp437GlyphsIn(LocaleCodeset());
  int status = 0;
  for (const std::string& operand : request.files) {
    try {
      showOnTerminal(operand, glyphs, streams.out);
    } catch (const OutputRefused& refused) {
      return reportOutputRefused(refused, "standard output", streams);
    } catch (...) {
      // Out of memory as well: told, and the next file shown.
      reportUnreadable(CurrentFailure(), operand, streams);
      status = 1;
    }
  }
  return status;
}

// A whole display file: the SAUCE record at its end is read too.
std::string wholeFile(const std::string& operand) {
  TextFileReader in(OperandPath(operand), ReadSource::Stream);
  std::string bytes;
  for (std::string_view piece = in.buffered(); !piece.empty(); piece = in.buffered()) {
    bytes.append(piece);
    in.skip(piece.size());
  }
  return bytes;
}

// The title of a display: its SAUCE title, else its file name (as code page
// 437, like every text the page shows).
std::string displayTitle(const std::string& operand, const std::optional<SauceRecord>& sauce) {
  if (sauce && !sauce->title.empty()) return sauce->title;
  if (operand == kStandardStream) return OperandName(operand);
  return TextForCp437Screen(std::filesystem::path(operand).filename().string());
}

// A display of the page: its reader, with the SAUCE record at its end read
// ahead, so that the page's head can hold every title before any row.
struct PageDisplay {
  std::string operand;
  std::unique_ptr<TextFileReader> in;
  std::optional<SauceRecord> sauce;
};

PageDisplay openPageDisplay(const std::string& operand) {
  PageDisplay display{operand, std::make_unique<TextFileReader>(OperandPath(operand), ReadSource::Stream), {}};
  // Only the last bytes can hold the record: a tail of twice the longest is
  // kept while looking ahead (a pipe's bytes stay in the reader for the
  // page).
  std::string tail;
  display.in->lookAhead([&tail](std::string_view piece) {
    tail.append(piece);
    if (tail.size() > 2 * kLongestSauceTail) tail.erase(0, tail.size() - kLongestSauceTail);
    return true;
  });
  display.sauce = ReadSauceRecord(tail);
  return display;
}

int showAsWebPage(const ShowRequest& request, const CommandLineStreams& streams) {
  std::vector<PageDisplay> displays;
  std::string title;
  int status = 0;
  for (const std::string& operand : request.files) {
    try {
      PageDisplay display = openPageDisplay(operand);
      if (!displays.empty()) title += ", ";
      title += displayTitle(operand, display.sauce);
      displays.push_back(std::move(display));
    } catch (...) {
      reportUnreadable(CurrentFailure(), operand, streams);
      status = 1;
    }
  }
  if (displays.empty()) return status;
  // The page takes the look of its first display.
  const PageLook look = PageLookOf(displays.front().sauce);
  try {
    DisplayWebPage page(title, look, [&](std::string_view piece) { writeOut(piece, streams.out); });
    CallerScreen screen(look.columns);
    screen.streamRows([&page](std::span<const CallerCell> row) { page.row(row); });
    for (PageDisplay& display : displays) {
      try {
        TextFileReader& in = *display.in;
        for (std::string_view bytes = in.buffered(); !bytes.empty() && !screen.fileEnded(); bytes = in.buffered()) {
          screen.showPiece(bytes);
          in.skip(bytes.size());
        }
      } catch (const OutputRefused&) {
        throw;
      } catch (...) {
        reportUnreadable(CurrentFailure(), display.operand, streams);
        status = 1;
      }
      screen.endFile();
      display.in.reset();
    }
    screen.finishPage();
    page.finish();
  } catch (const OutputRefused& refused) {
    return reportOutputRefused(refused, "standard output", streams);
  }
  return status;
}

int showAsPicture(const ShowRequest& request, const CommandLineStreams& streams) {
  if (!CanDrawPictures()) {
    WriteText(streams.err, "placardo: " + PicturesUnavailable() + "\n");
    return 1;
  }
  const std::string& operand = request.files.front();
  const bool toStandardOutput = request.picturePath == kStandardStream;
  std::string picture;
  try {
    const std::string file = wholeFile(operand);
    const PageLook look = PageLookOf(ReadSauceRecord(file));
    CallerScreen screen(look.columns);
    screen.showFile(ShownPart(file));
    picture = DisplayPicturePng(screen, look);
  } catch (const PictureRefused& refused) {
    WriteText(streams.err, "placardo: " + PrintableName(OperandName(operand)) + ": " + refused.reason + "\n");
    return 1;
  } catch (...) {
    reportUnreadable(CurrentFailure(), operand, streams);
    return 1;
  }
  try {
    if (toStandardOutput) {
      writeOut(picture, streams.out);
    } else {
      WriteWholeFile(request.picturePath, picture);
    }
  } catch (const OutputRefused& refused) {
    return reportOutputRefused(refused, "standard output", streams);
  } catch (const Failure& failure) {
    WriteText(streams.err, FailureLine("placardo", failure, request.picturePath) + "\n");
    return 1;
  }
  return 0;
}

}  // namespace

int RunShowCommand(const ShowRequest& request, const CommandLineStreams& streams) {
  switch (request.output) {
    case ShowRequest::Output::WebPage:
      return showAsWebPage(request, streams);
    case ShowRequest::Output::Picture:
      return showAsPicture(request, streams);
    case ShowRequest::Output::Terminal:
      break;
  }
  return showOnTerminal(request, streams);
}
