#include "shell/generate_command.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "generator/display_composition.h"
#include "generator/display_request.h"
#include "generator/external_styles.h"
#include "generator/make_display.h"
#include "platform/process/command_line.h"
#include "platform/process/command_line_guard.h"
#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reader.h"
#include "platform/process/signal_events.h"
#include "platform/process/standard_descriptors.h"
#include "platform/process/working_directory.h"
#include "platform/terminal/runtime.h"
#include "platform/text/printable_name.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/command_line_start.h"
#include "shell/display_path_usage.h"
#include "shell/generate_job.h"
#include "shell/listed_style.h"

namespace {

// The paths a failure may name, back in the user's own words: a path given
// on the command line as written there, a path below the working folder
// (a display path of PLACARDO.CFG, a settings file) below the --dir folder.
class PathNames {
 public:
  // The paths' looks go to `scans`.
  PathNames(std::optional<std::string> dir, FolderScans& scans) : dir_(std::move(dir)), scans_(scans) {}

  // The path to hand on for `typed`, made independent of the directory
  // change, and remembered for messages.
  std::string anchored(const std::string& typed, const std::string& here) {
    const std::string path = AnchorTypedPath(typed, here);
    written_[ResolveOperatorPath(path, scans_)] = typed;
    return path;
  }

  // The folder the generation works in, once entered.
  void workIn(const std::string& folder) { folder_ = folder; }

  // The bulletin text "-": standard input, named so in messages.
  std::string standardInput() {
    const std::string path = OperandPath(std::string(kStandardStream));
    written_[path] = OperandName(std::string(kStandardStream));
    return path;
  }

  std::string named(const std::string& path) const {
    if (path == kStandardStream) return "standard output";
    if (const auto found = written_.find(path); found != written_.end()) return found->second;
    return NamedBelowDir(dir_, PathInFolder(path, folder_));
  }

 private:
  std::optional<std::string> dir_;
  FolderScans& scans_;
  std::string folder_;
  std::map<std::string, std::string> written_;
};

// A text of blanks alone where the request says it must not be: told as
// its what(), exit status 1.
struct EmptyText : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Tells the user of every bulletin line cut at the style's text width, and
// once of each kind of code in the text that no display file gets. A line
// too long to be read in one piece comes in several; what all of them lose
// is told once.
class TextReport : public GenerationObserver {
 public:
  // Quiet: nothing is told. failEmpty: a text of blanks alone stops the
  // generation (EmptyText), else it is told. Without wrapping, the first
  // cut line says that --wrap keeps what is lost. `names` gives the
  // settings and style files their names in the user's words.
  TextReport(const CommandLineStreams& streams, std::string text, const GenerateRequest& request,
             const PathNames& names)
      : streams_(streams),
        text_(std::move(text)),
        quiet_(request.quiet),
        failEmpty_(request.failEmpty),
        wrapHint_(!request.wrap),
        names_(names) {}
  ~TextReport() override = default;

  void lineCut(long line, std::size_t lost) override {
    if (line != line_) tell();
    line_ = line;
    lost_ += lost;
  }
  void finished(long) override { tell(); }
  bool textEnded(bool blank) override {
    if (!blank) return true;
    const std::string empty = PrintableName(text_) + ": the text is empty (nothing but blanks and line ends)";
    // Every display file stays as it was.
    if (failEmpty_) throw EmptyText(empty + ": nothing written");
    if (!quiet_) {
      WriteText(streams_.err, "placardo: " + empty +
                                  ", so the display frames no news (--fail-empty makes that a failure)\n");
    }
    return true;
  }
  void readAsCp437(long line, long column) override {
    if (quiet_) return;
    WriteText(streams_.err, "placardo: " + PrintableName(text_) + ": line " + std::to_string(line) + ", column " +
                                std::to_string(column) + " is not UTF-8: the text was read as code page 437\n");
  }
  void waitingFor(const std::string& other) override {
    if (!quiet_) WriteText(streams_.err, "placardo: waiting for " + PrintableName(other) + "\n");
  }
  // What the writing of the files says (a recovery, a folder without a
  // journal) is told even when quiet: it concerns more than this display.
  void told(const std::string& line) override {
    WriteText(streams_.err, "placardo: " + PrintableName(line) + "\n");
  }
  void codesLeftOut(LeftOutCodes kind, long line) override {
    // What earlier lines lost is told first.
    if (line != line_) tell();
    if (quiet_) return;
    tellLeftOut(text_, kind == LeftOutCodes::CtrlACodes ? "Ctrl-A codes" : "escape sequences", line);
  }
  void sequencesLeftOut(const std::string& file, long line) override {
    if (!quiet_) tellLeftOut(file.empty() ? "the style" : names_.named(file), "escape sequences", line);
  }

 private:
  void tellLeftOut(const std::string& file, const char* what, long line) {
    WriteText(streams_.err, "placardo: " + PrintableName(file) + ": " + what +
                                " other than colours left out (first on line " + std::to_string(line) +
                                ")\n");
  }
  void tell() {
    if (lost_ > 0 && !quiet_) {
      WriteText(streams_.err, "placardo: " + PrintableName(text_) + ": line " + std::to_string(line_) +
                                  " cut, " + std::to_string(lost_) +
                                  (lost_ == 1 ? " character" : " characters") + " lost" +
                                  (wrapHint_ ? " (--wrap wraps long lines instead)" : "") + "\n");
      wrapHint_ = false;
    }
    lost_ = 0;
  }

  const CommandLineStreams& streams_;
  std::string text_;
  bool quiet_;
  bool failEmpty_;
  bool wrapHint_;
  const PathNames& names_;
  long line_ = 0;
  std::size_t lost_ = 0;
};

// Opens the bulletin text as the generation would, so that a text that
// cannot be read fails before the banner or footer is stored; the
// generation then reads it through this reader. A pipe (a script's
// `<(command)`) is left to the generation (null): what its writer sent
// would go with the first reader.
std::unique_ptr<TextFileReader> openReadable(const std::string& path, FolderScans& scans) {
  const std::string hostPath = ResolveOperatorPath(path, scans);
  struct stat info {};
  if (scans.reached(hostPath, info) && S_ISFIFO(info.st_mode)) return nullptr;
  return std::make_unique<TextFileReader>(hostPath, ReadSource::Stream);
}

// While a generation runs from the command line, SIGINT, SIGTERM and SIGHUP
// end it as they do on the terminal: abandoned like a failure (no temporary
// file left, every display file as it was), exit status 128 + the signal.
// Nothing is drawn, so a resize is left alone.
class EndingSignalsHandled {
 public:
  EndingSignalsHandled()
      : installed_(!signal_events::Installed() && signal_events::Install(signal_events::Resize::LeftAlone)) {}
  ~EndingSignalsHandled() {
    if (installed_) signal_events::Uninstall();
  }
  EndingSignalsHandled(const EndingSignalsHandled&) = delete;
  EndingSignalsHandled& operator=(const EndingSignalsHandled&) = delete;

 private:
  bool installed_;
};

// The display paths still as the program writes them on its first run,
// whose folders do not exist: the likely cause of a PATH NOT FOUND, told with
// the command that sets them.
// Asked after a failed generation, which leaves the folders as they were:
// the looks are taken from its `scans`.
bool DefaultPathsWithoutFolders(const DisplayRequest& display, const std::string& folder,
                                FolderScans& scans) {
  const Settings defaults = DefaultSettings();
  for (const auto& [output, typed, preset] :
       {std::tuple{display.variants.ansi, &display.paths.ansi, &defaults.ansiFile},
        std::tuple{display.variants.mono, &display.paths.mono, &defaults.monoFile},
        std::tuple{display.variants.text, &display.paths.text, &defaults.textFile}}) {
    if (output != VariantOutput::File || *typed != *preset) continue;
    const std::filesystem::path path = ResolveOperatorPath(*typed, folder, scans);
    struct stat info {};
    if (!scans.reached(path.parent_path().string(), info) || !S_ISDIR(info.st_mode)) return true;
  }
  return false;
}

// The note on an external style's display: the MONO and TEXT paths of the
// run that name existing files, which it leaves as they were (empty when
// there are none).
std::string LeftAloneNote(const DisplayJob& job, const PathNames& names) {
  if (!std::holds_alternative<ExternalStyle>(job.style)) return std::string();
  std::vector<std::string> left;
  for (const auto& [output, path] :
       {std::pair{job.variants.mono, &job.paths.mono}, std::pair{job.variants.text, &job.paths.text}}) {
    // A path that names the ANSI file (or the MONO path again) is written
    // by the style, or told of already.
    if (output != VariantOutput::File || *path == job.paths.ansi ||
        (path == &job.paths.text && *path == job.paths.mono && job.variants.mono == VariantOutput::File)) {
      continue;
    }
    std::error_code error;
    if (std::filesystem::exists(*path, error)) left.push_back(PrintableName(names.named(*path)));
  }
  if (left.empty()) return std::string();
  const std::string files = left.size() == 1 ? left[0] + " is" : left[0] + " and " + left[1] + " are";
  return "placardo: note: an external style writes the ANSI file only; " + files + " left as " +
         (left.size() == 1 ? "it was" : "they were") + "\n";
}

}  // namespace

int RunGenerateCommand(const GenerateRequest& request, const std::optional<std::string>& dir,
                       const CommandLineStreams& streams) {
  // What the generation learns of the file system on its way, from the
  // paths of the command line to the display files' commit: each path is
  // looked at once, each folder listed at most once. Only absolute paths go
  // in before the folder change below.
  FolderScans scans;
  PathNames names(dir, scans);
  EndingSignalsHandled signals;
  const std::string here = CurrentDirectory();
  // The request with its paths made independent of the directory change.
  GenerateRequest anchored = request;
  anchored.textFile =
      request.textFile == kStandardStream ? names.standardInput() : names.anchored(request.textFile, here);
  if (!request.style.styleFile.empty())
    anchored.style.styleFile = names.anchored(request.style.styleFile, here);
  for (std::optional<std::string>* path :
       {&anchored.ansiPath, &anchored.monoPath, &anchored.textPath, &anchored.boardPath}) {
    if (*path) *path = names.anchored(**path, here);
  }
  const std::string& textFile = anchored.textFile;
  const std::string& styleFile = anchored.style.styleFile;
  const std::optional<std::string>& ansi = anchored.ansiPath;
  const std::optional<std::string>& mono = anchored.monoPath;
  const std::optional<std::string>& text = anchored.textPath;
  const std::optional<std::string>& board = anchored.boardPath;
  EnterCommandLineFolder(dir);
  // What the generation is asked, and where: what a PATH NOT FOUND may be
  // told of the display paths.
  DisplayRequest display;
  std::string folder;

  const auto generate = [&] {
    // Closed by the caller (`<&-`): /dev/null stands there now, and an empty
    // text is not what was meant. Told before any file is looked at.
    if (request.textFile == kStandardStream && StandardInputWasClosed()) {
      throw Failure::Found(kDeviceNotAvailable, textFile, "is closed");
    }
    folder = dir ? CurrentDirectory() : here;
    names.workIn(folder);
    // The run starts as the program does: every settings file read, a
    // missing one created with its defaults.
    // A style named as the list holds it is looked up there before
    // anything is touched: a name the list lacks is a usage error.
    std::string listedStyle;
    Settings& settings = TheSettings();
    try {
      if (!request.style.listedName.empty())
        listedStyle = ListedStyleFile(request.style.listedName, folder, scans);
      loadSettings(MissingSettings::Created, folder);
      TellStartRecovery(streams);
      // An external style writes its ANSI file (and the board variant) only.
      const DisplayVariants written =
          request.style.internal == 0 ? AnsiOnly(request.variants) : request.variants;
      RefuseDisplayPathsNamingOneFile(
          {ansi.value_or(settings.ansiFile), mono.value_or(settings.monoFile), text.value_or(settings.textFile),
           board.value_or("")},
          {request.ansiPath.value_or(settings.ansiFile), request.monoPath.value_or(settings.monoFile),
           request.textPath.value_or(settings.textFile), request.boardPath.value_or("")},
          written, folder, scans);
    } catch (const UsageError& error) {
      WriteText(streams.err, UsageErrorLine("placardo", error) + "\n");
      return 2;
    }

    const DisplayStyle style =
        request.style.internal != 0
            ? DisplayStyle(InternalStyle{request.style.internal})
            : DisplayStyle(
                  ReadStyleFile(listedStyle.empty() ? ResolveOperatorPath(styleFile, scans) : listedStyle));
    GenerationFinds finds;
    finds.scans = &scans;
    finds.bulletin = openReadable(textFile, scans);
    display = RequestFromCommandLine(anchored, style);

    // As answered to the Generate questions: stored at once; but where an
    // empty text must leave everything as it was, only once the display is
    // written.
    const auto storeBanner = [&] {
      if (request.banner || request.footer) writeBannerFile(display.banner, display.footer);
    };
    if (!request.failEmpty) storeBanner();

    // The list as the start read it a moment ago.
    display.listedStyleFiles = StyleListFilePaths(StyleListReadAtStart(), folder, scans);
    TextReport report(streams, OperandName(request.textFile), request, names);
    const DisplayJob job = MakeDisplayJob(display, settings, RunState(), folder, &scans);
    // As the screens keep it, though this run ends with its one display.
    KeepLookOfJob(job);
    MakeDisplay(job, report, finds);
    if (request.failEmpty) storeBanner();
    if (!request.quiet) WriteText(streams.err, LeftAloneNote(job, names));
    return 0;
  };
  const auto named = [&](const Failure& failure) {
    // A banner that cannot be centred can only come from PLACARDO.CFN; a
    // generation short of memory is told under its bulletin text.
    if (failure.number() == kBannerTooLongFailure) return names.named("PLACARDO.CFN");
    if (failure.number() == kOutOfMemory && failure.path().empty()) return OperandName(request.textFile);
    return names.named(failure.path());
  };
  // Told to end (ProgramExit): the generation was abandoned, every display
  // file is as it was.
  bool pathNotFound = false;
  std::string rebuild;
  const auto noted = [&](const Failure& failure) {
    pathNotFound = failure.number() == kPathNotFound;
    rebuild = SettingsRebuildHint(failure, dir);
    return named(failure);
  };
  const int status = RunGuarded("placardo", streams, generate, noted);
  WriteText(streams.err, rebuild);
  if (status == 1 && pathNotFound && DefaultPathsWithoutFolders(display, folder, scans)) {
    WriteText(streams.err, std::string("placardo: set the display paths with: placardo ") +
                               (dir ? "--dir " + PrintableName(*dir) + " " : "") +
                               "config --ansi FILE --mono FILE --text FILE\n");
  }
  return status;
}
