#include "shell/config_command.h"

#include <array>
#include <string>

#include "colours/colour_pickers.h"
#include "platform/system/command_line.h"
#include "platform/system/command_line_guard.h"
#include "platform/text/cp437.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/colour_screen.h"
#include "shell/command_line_start.h"

namespace {

using StyleSlots = std::array<std::string, 20>;

// A setting's code page 437 text as UTF-8; the control codes as their
// glyphs, so that no byte of a hand-edited file acts on the terminal.
std::string Shown(const std::string& cp437) {
  std::string shown;
  for (char c : cp437) shown += Cp437ToUtf8(static_cast<std::uint8_t>(c));
  return shown;
}

// A colour sequence with its control characters in caret form: "^[[1;37;44m".
std::string CaretForm(const std::string& sequence) {
  std::string shown;
  for (char c : sequence) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      shown += '^';
      shown += static_cast<char>(byte ^ 0x40);
    } else {
      shown += Cp437ToUtf8(byte);
    }
  }
  return shown;
}

// A stored colour by the names of the pickers. A sequence no pick writes (the
// defaults leave out the "0;" of the pickers) follows the name of the pick
// its screen colours are, or stands alone when they are none.
std::string ColourShown(const ColourSetting& colour) {
  if (const std::optional<ColourChoice> choice = ChoiceOfSequence(colour.sequence)) {
    if (const std::optional<std::string> name = ColourChoiceName(*choice)) return *name;
  }
  if (const std::optional<ColourChoice> choice =
          ChoiceOfScreenColours(colour.foreground, colour.background)) {
    if (const std::optional<std::string> name = ColourChoiceName(*choice)) {
      return *name + " (" + CaretForm(colour.sequence) + ")";
    }
  }
  return CaretForm(colour.sequence);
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
  for (std::size_t i = 0; i < colours.size(); ++i) line(kColourOptionNames[i], ColourShown(*colours[i]));
  for (std::size_t slot = 0; slot < settings.styleFiles.size(); ++slot) {
    line("style-" + std::to_string(slot + 1), Shown(settings.styleFiles[slot]));
  }
  return lines;
}

// The list with the changes made in order: a name added goes to the first
// free slot unless the list holds it already; a name removed frees every
// slot that holds it. UsageError when no slot is free for a name.
void ChangeStyleList(StyleSlots& slots, const std::vector<ConfigRequest::StyleChange>& changes) {
  for (const ConfigRequest::StyleChange& change : changes) {
    bool held = false;
    for (std::string& slot : slots) {
      if (UpperCased(slot) != change.name) continue;
      held = true;
      if (!change.add) slot = kEmptyStyleSlot;
    }
    if (!change.add || held) continue;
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

// Each changed setting into the record, and each file that holds one
// written as its screen writes it, in the files' order: all of them one
// set, so that a kill leaves the old configuration or the new one.
void Change(const ConfigRequest& request, const std::optional<StyleSlots>& styles) {
  Settings& s = TheSettings();
  SettingsFileSet files;
  bool bbsFile = false;
  for (const auto& [value, field] :
       {std::pair{&request.bbsName, &s.bbsName}, std::pair{&request.sysopName, &s.sysopName},
        std::pair{&request.ansiFile, &s.ansiFile}, std::pair{&request.monoFile, &s.monoFile},
        std::pair{&request.textFile, &s.textFile}}) {
    if (!*value) continue;
    *field = **value;
    bbsFile = true;
  }
  if (bbsFile) writeBbsFile();
  if (styles) {
    s.styleFiles = *styles;
    writeStyleListFile();
  }
  if (request.editorCommand) {
    s.editorCommand = *request.editorCommand;
    writeEditorFile();
  }
  if (request.banner || request.footer) {
    if (request.banner) s.banner = *request.banner;
    if (request.footer) s.footer = *request.footer;
    writeBannerFile();
  }
  bool colourFile = false;
  const auto colours = ColoursInOrder(s);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (!request.colours[i]) continue;
    StoreColourChoice(*colours[i], *request.colours[i]);
    colourFile = true;
  }
  if (colourFile) writeColourFile();
  files.commit();
}

}  // namespace

int RunConfigCommand(const ConfigRequest& request, const std::optional<std::string>& dir,
                     const CommandLineStreams& streams) {
  const auto work = [&] {
    EnterCommandLineFolder(dir);
    if (!request.changesAnything()) {
      loadSettings(MissingSettings::Assumed);
      TellStartRecovery(streams);
      TheSettings().styleFiles = StyleListAsTheFormReadsIt();
      return WriteText(streams.out, Listing(TheSettings())) ? 0 : 1;
    }
    // The list is checked before any file is touched.
    std::optional<StyleSlots> styles;
    if (!request.styles.empty()) {
      styles = StyleListAsTheFormReadsIt();
      try {
        ChangeStyleList(*styles, request.styles);
      } catch (const UsageError& error) {
        WriteText(streams.err, UsageErrorLine("placardo", error) + "\n");
        return 2;
      }
    }
    // As the program starts: every file read, a missing one created.
    loadSettings();
    TellStartRecovery(streams);
    Change(request, styles);
    return 0;
  };
  // A settings file is named below the --dir folder, as the user knows it.
  const auto named = [&dir](const Failure& failure) { return NamedBelowDir(dir, failure.path()); };
  return RunGuarded("placardo", streams, work, named);
}
