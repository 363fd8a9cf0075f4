#include "shell/generate_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "generator/display_composition.h"
#include "generator/display_request.h"
#include "generator/external_styles.h"
#include "generator/make_display.h"
#include "platform/system/command_line_guard.h"
#include "platform/system/failure.h"
#include "platform/system/file_paths.h"
#include "platform/system/file_reader.h"
#include "platform/system/signal_events.h"
#include "platform/system/working_directory.h"
#include "platform/terminal/runtime.h"
#include "platform/text/printable_name.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/generate_job.h"

namespace {

// The paths a failure may name, back in the user's own words: a path given
// on the command line as written there, a path below the working folder
// (a display path of PLACARDO.CFG, a settings file) below the --dir folder.
class PathNames {
 public:
  explicit PathNames(std::optional<std::string> dir) : dir_(std::move(dir)) {}

  // The path to hand on for `typed`, made independent of the directory
  // change, and remembered for messages.
  std::string anchored(const std::string& typed, const std::string& here) {
    const std::string path = AnchorTypedPath(typed, here);
    written_.emplace_back(path, typed);
    return path;
  }

  // The folder the generation works in, once entered.
  void workIn(const std::string& folder) { folder_ = folder; }

  // Looked up only when a failure is told, so that a run that succeeds
  // looks at no path twice. Of two names for one file, the later one given
  // is the one the failure concerns (a display path after the style's).
  std::string named(const std::string& path) const {
    for (auto given = written_.rbegin(); given != written_.rend(); ++given) {
      if (ResolveOperatorPath(given->first) == path) return given->second;
    }
    const std::string inFolder = PathInFolder(path, folder_);
    if (dir_ && !inFolder.empty() && inFolder.front() != '/') return *dir_ + "/" + inFolder;
    return inFolder;
  }

 private:
  std::optional<std::string> dir_;
  std::string folder_;
  std::vector<std::pair<std::string, std::string>> written_;  // anchored, as typed
};

// Tells the user of every bulletin line cut at the style's text width, and
// once of each kind of code in the text that no display file gets. A line
// too long to be read in one piece comes in several; what all of them lose
// is told once.
class TextReport : public GenerationObserver {
 public:
  TextReport(const CommandLineStreams& streams, std::string text)
      : streams_(streams), text_(std::move(text)) {}
  ~TextReport() override = default;

  void lineCut(long line, std::size_t lost) override {
    if (line != line_) tell();
    line_ = line;
    lost_ += lost;
  }
  void finished(long) override { tell(); }
  void waitingFor(const std::string& other) override {
    WriteText(streams_.err, "placardo: waiting for " + PrintableName(other) + "\n");
  }
  void told(const std::string& line) override { WriteText(streams_.err, "placardo: " + PrintableName(line) + "\n"); }
  void codesLeftOut(LeftOutCodes kind, long line) override {
    // What earlier lines lost is told first.
    if (line != line_) tell();
    const char* what = kind == LeftOutCodes::CtrlACodes ? "Ctrl-A codes" : "escape sequences";
    WriteText(streams_.err, "placardo: " + PrintableName(text_) + ": " + what +
                                " other than colours left out (first on line " + std::to_string(line) +
                                ")\n");
  }

 private:
  void tell() {
    if (lost_ > 0) {
      WriteText(streams_.err, "placardo: " + PrintableName(text_) + ": line " + std::to_string(line_) +
                                  " cut, " + std::to_string(lost_) +
                                  (lost_ == 1 ? " character" : " characters") + " lost\n");
    }
    lost_ = 0;
  }

  const CommandLineStreams& streams_;
  std::string text_;
  long line_ = 0;
  std::size_t lost_ = 0;
};

// Fails as the generation would when the bulletin text cannot be read, but
// before the banner or footer is stored. A pipe (a script's `<(command)`)
// is left to the generation: what its writer sent would go with the first
// reader.
void checkReadable(const std::string& path) {
  const std::string hostPath = ResolveOperatorPath(path);
  std::error_code error;
  if (std::filesystem::is_fifo(hostPath, error)) return;
  TextFileReader in(hostPath, ReadSource::Stream);
}

// While a generation runs from the command line, SIGINT, SIGTERM and SIGHUP
// end it as they do on the terminal: abandoned like a failure (no temporary
// file left, every display file as it was), exit status 128 + the signal.
class EndingSignalsHandled {
 public:
  EndingSignalsHandled() : installed_(!signal_events::Installed() && signal_events::Install()) {}
  ~EndingSignalsHandled() {
    if (installed_) signal_events::Uninstall();
  }
  EndingSignalsHandled(const EndingSignalsHandled&) = delete;
  EndingSignalsHandled& operator=(const EndingSignalsHandled&) = delete;

 private:
  bool installed_;
};

// The title option of the command line: a title frame 1..6; none for a
// new display, the run's (empty) title lines for an added one.
TitleChoice titleChoice(int title, WriteMode mode) {
  if (title != 0) return static_cast<TitleChoice>(title);
  return mode == WriteMode::New ? TitleChoice::None : TitleChoice::Kept;
}

}  // namespace

int RunGenerateCommand(const GenerateRequest& request, const std::optional<std::string>& dir,
                       const CommandLineStreams& streams) {
  PathNames names(dir);
  EndingSignalsHandled signals;
  const std::string here = CurrentDirectory();
  const std::string textFile = names.anchored(request.textFile, here);
  const std::string styleFile =
      request.style.internal == 0 ? names.anchored(request.style.styleFile, here) : "";
  auto given = [&](const std::optional<std::string>& path) {
    return path ? std::optional<std::string>(names.anchored(*path, here)) : std::nullopt;
  };
  const std::optional<std::string> ansi = given(request.ansiPath);
  const std::optional<std::string> mono = given(request.monoPath);
  const std::optional<std::string> text = given(request.textPath);
  EnterCommandLineFolder(dir);

  const auto generate = [&] {
    const std::string folder = CurrentDirectory();
    names.workIn(folder);
    // The run starts as the program does: every settings file read, a
    // missing one created with its defaults.
    loadSettings();
    if (const auto recovery = TakeStartRecovery()) {
      WriteText(streams.err, "placardo: " + PrintableName(RecoveryLine(*recovery)) + "\n");
    }
    Settings& settings = TheSettings();

    DisplayRequest display;
    if (request.style.internal != 0) {
      display.style = InternalStyle{request.style.internal};
    } else {
      display.style = ReadStyleFile(ResolveOperatorPath(styleFile));
    }
    // As answered to the Generate questions: stored at once, once the
    // text is known to be there.
    if (request.banner || request.footer) {
      checkReadable(textFile);
      if (request.banner) settings.banner = *request.banner;
      if (request.footer) settings.footer = *request.footer;
      writeBannerFile();
    }

    display.bulletinFile = textFile;
    display.mode = request.add ? WriteMode::Added : WriteMode::New;
    display.title = titleChoice(request.title, display.mode);
    display.banner = settings.banner;
    display.footer = settings.footer;
    display.paths = {ansi.value_or(settings.ansiFile), mono.value_or(settings.monoFile),
                     text.value_or(settings.textFile)};
    display.listedStyleFiles = StyleListFilePaths(folder);
    display.codes = request.codes;
    display.wrap = request.wrap;
    if (request.sauce) display.sauceDate = TheClock().date();
    TextReport report(streams, request.textFile);
    MakeDisplay(MakeDisplayJob(display, settings, RunState(), folder), report);
    return 0;
  };
  const auto named = [&](const Failure& failure) {
    // A banner that cannot be centred can only come from PLACARDO.CFN; a
    // generation short of memory is told under its bulletin text.
    if (failure.number() == kBannerTooLongFailure) return names.named("PLACARDO.CFN");
    if (failure.number() == kOutOfMemory && failure.path().empty()) return request.textFile;
    return names.named(failure.path());
  };
  // Told to end (ProgramExit): the generation was abandoned, every display
  // file is as it was.
  return RunGuarded("placardo", streams, generate, named);
}
