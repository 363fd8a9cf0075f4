#include "shell/editor_choice.h"

#include <cstdlib>
#include <vector>

#include "platform/process/command_lookup.h"

EditorChoice ChooseEditor(const std::string& configured) {
  if (CommandExists(configured)) return {configured, false};
  std::vector<std::string> candidates;
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') candidates.emplace_back(value);
  }
  for (const char* program : {"sensible-editor", "nano", "vi"}) candidates.emplace_back(program);
  for (const std::string& candidate : candidates) {
    if (CommandExists(candidate)) return {candidate, true};
  }
  return {std::string(), true};
}

std::string StandInNote(const std::string& configured, const std::string& started) {
  bool plain = true;
  const std::string word = CommandWord(configured, plain);
  const std::string missing = word.empty() ? "No editor configured" : word + " not found";
  return missing + ", started " + started;
}
