#include "shell/config_command.h"

#include <algorithm>
#include <array>
#include <string>

#include "colours/colour_pickers.h"
#include "platform/process/command_line.h"
#include "platform/process/command_line_guard.h"
#include "platform/process/working_directory.h"
#include "platform/text/cp437.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/colour_screen.h"
#include "shell/command_line_start.h"
#include "shell/config_values.h"

namespace {

using StyleSlots = std::array<std::string, 20>;

// A setting's code page 437 text as UTF-8; the control codes as their
// glyphs, so that no byte of a hand-edited file acts on the terminal.
std::string Shown(const std::string& cp437) {
  std::string shown;
  for (char c : cp437) shown += Cp437ToUtf8(static_cast<std::uint8_t>(c));
  return shown;
}

std::string Listing(Settings& settings) {
  std::string lines;
  const auto line = [&lines](std::string_view name, const std::string& value) {
    lines += std::string(name) + ": " + value + "\n";
  };
  line("bbs-name", Shown(settings.bbsName));
  line("sysop", Shown(settings.sysopName));
  line("ansi", Shown(settings.ansiFile));
  line("mono", Shown(settings.monoFile));
  line("text", Shown(settings.textFile));
  line("editor", Shown(settings.editorCommand));
  line("banner", Shown(settings.banner));
  line("footer", Shown(settings.footer));
  const auto colours = ColoursInOrder(settings);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const ListedColour listed = ListColour(*colours[i], i);
    if (listed.value) line(kColourOptionNames[i], *listed.value);
    if (!listed.comment.empty())
      lines += "# " + std::string(kColourOptionNames[i]) + ": " + listed.comment + "\n";
  }
  for (std::size_t slot = 0; slot < settings.styleFiles.size(); ++slot) {
    line("style-" + std::to_string(slot + 1), Shown(settings.styleFiles[slot]));
  }
  return lines;
}

// The list with the changes made in order: a name added goes to the first
// free slot unless the list holds it already; a name removed frees every
// slot that holds it; a slot set takes its name. UsageError when no slot is
// free for a name.
void ChangeStyleList(StyleSlots& slots, const std::vector<ConfigRequest::StyleChange>& changes) {
  using Kind = ConfigRequest::StyleChange::Kind;
  for (const ConfigRequest::StyleChange& change : changes) {
    if (change.kind == Kind::SetSlot) {
      slots[change.slot] = change.name;
      continue;
    }
    bool held = false;
    for (std::string& slot : slots) {
      if (UpperCased(slot) != change.name) continue;
      held = true;
      if (change.kind == Kind::Remove) slot = kEmptyStyleSlot;
    }
    if (change.kind == Kind::Remove || held) continue;
    std::string* free = nullptr;
    for (std::string& slot : slots) {
      if (free == nullptr && slot == kEmptyStyleSlot) free = &slot;
    }
    if (free == nullptr) {
      throw UsageError("the list of external styles is full (20 names), so '" + change.name +
                       "' finds no slot; free one with --style-remove");
    }
    *free = change.name;
  }
}

bool Asks(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Each changed setting into the record, and each file that holds one
// written as its screen writes it, in the files' order: all of them one
// set, so that a kill leaves the old configuration or the new one.
void Change(const ConfigRequest& request, const std::optional<StyleSlots>& styles) {
  Settings& s = TheSettings();
  SettingsFileSet files;
  // A file of --defaults takes its first-run contents, with any value given
  // for it on top, and is written once with the others.
  for (const std::string& name : request.defaults) takeFirstRunSettings(name);
  const auto defaulted = [&](std::size_t file) { return Asks(request.defaults, kSettingsFileNames[file]); };
  bool bbsFile = defaulted(0);
  for (const auto& [value, field] :
       {std::pair{&request.bbsName, &s.bbsName}, std::pair{&request.sysopName, &s.sysopName},
        std::pair{&request.ansiFile, &s.ansiFile}, std::pair{&request.monoFile, &s.monoFile},
        std::pair{&request.textFile, &s.textFile}}) {
    if (!*value) continue;
    *field = **value;
    bbsFile = true;
  }
  if (bbsFile) writeBbsFile();
  if (styles) s.styleFiles = *styles;
  if (styles || defaulted(1)) writeStyleListFile();
  if (request.editorCommand) s.editorCommand = *request.editorCommand;
  if (request.editorCommand || defaulted(2)) writeEditorFile();
  if (request.banner) s.banner = *request.banner;
  if (request.footer) s.footer = *request.footer;
  if (request.banner || request.footer || defaulted(3)) writeBannerFile();
  bool colourFile = defaulted(4);
  const auto colours = ColoursInOrder(s);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (!request.colours[i]) continue;
    *colours[i] = *request.colours[i];
    colourFile = true;
  }
  if (colourFile) writeColourFile();
  files.commit();
}

// The settings files that the request writes anew with every value they
// hold: their first-run contents, or every value given. What such a file
// held before does not matter, so it may be cut short or damaged.
std::vector<std::string_view> RewrittenWhole(const ConfigRequest& request) {
  std::array<bool, 20> slotsSet{};
  for (const ConfigRequest::StyleChange& change : request.styles) {
    if (change.kind == ConfigRequest::StyleChange::Kind::SetSlot) slotsSet[change.slot] = true;
  }
  const bool everyColour = std::all_of(request.colours.begin(), request.colours.end(),
                                       [](const auto& c) { return c.has_value(); });
  const std::array<bool, 5> given = {
      request.bbsName && request.sysopName && request.ansiFile && request.monoFile && request.textFile,
      std::all_of(slotsSet.begin(), slotsSet.end(), [](bool set) { return set; }),
      request.editorCommand.has_value(), request.banner && request.footer, everyColour};
  std::vector<std::string_view> whole;
  for (std::size_t file = 0; file < kSettingsFileNames.size(); ++file) {
    if (given[file] || Asks(request.defaults, kSettingsFileNames[file]))
      whole.push_back(kSettingsFileNames[file]);
  }
  return whole;
}

// The style list the changes start from: the first-run one when the file is
// written anew (with its first-run contents, or with every slot given),
// else the list as the form reads it.
StyleSlots StyleListToChange(const std::vector<std::string_view>& whole) {
  if (std::find(whole.begin(), whole.end(), kSettingsFileNames[1]) != whole.end()) {
    return DefaultSettings().styleFiles;
  }
  return StyleListAsTheFormReadsIt();
}

}  // namespace

int RunConfigCommand(const ConfigRequest& request, const std::optional<std::string>& dir,
                     const CommandLineStreams& streams) {
  const auto work = [&] {
    EnterCommandLineFolder(dir);
    // The settings files lie in the working folder, named to them once.
    const std::string folder = CurrentDirectory();
    if (!request.changesAnything()) {
      loadSettings(MissingSettings::Assumed, folder);
      TellStartRecovery(streams);
      TheSettings().styleFiles = StyleListAsTheFormReadsIt();
      return WriteText(streams.out, Listing(TheSettings())) ? 0 : 1;
    }
    const std::vector<std::string_view> whole = RewrittenWhole(request);
    // The list is checked before any file is touched.
    std::optional<StyleSlots> styles;
    if (!request.styles.empty()) {
      styles = StyleListToChange(whole);
      try {
        ChangeStyleList(*styles, request.styles);
      } catch (const UsageError& error) {
        WriteText(streams.err, UsageErrorLine("placardo", error) + "\n");
        return 2;
      }
    }
    // As the program starts: every file read, a missing one created; but
    // for first-run contents alone, nothing other than their files.
    ConfigRequest others = request;
    others.defaults.clear();
    const bool defaultsOnly = !others.changesAnything();
    loadSettings(defaultsOnly ? MissingSettings::Assumed : MissingSettings::Created, folder, whole);
    TellStartRecovery(streams);
    Change(request, styles);
    return 0;
  };
  // A settings file is named below the --dir folder, as the user knows it.
  std::string rebuild;
  const auto named = [&](const Failure& failure) {
    rebuild = SettingsRebuildHint(failure, dir);
    return NamedBelowDir(dir, failure.path());
  };
  const int status = RunGuarded("placardo", streams, work, named);
  WriteText(streams.err, rebuild);
  return status;
}
