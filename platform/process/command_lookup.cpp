#include "platform/process/command_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Characters that end a word or start a second command.
bool EndsWord(char c) { return IsBlank(c) || c == ';' || c == '&' || c == '|' || c == '<' || c == '>'; }

bool IsAssignment(const std::string& raw) {
  const std::size_t equals = raw.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  for (std::size_t i = 0; i < equals; ++i) {
    const char c = raw[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Reads one word from `at`: the word without its quoting, and its raw text
// (to tell an assignment). Moves `at` past the word.
std::string ReadWord(std::string_view line, std::size_t& at, std::string& raw, bool& plain) {
  std::string word;
  raw.clear();
  if (at < line.size() && line[at] == '~') plain = false;
  while (at < line.size() && !EndsWord(line[at])) {
    const char c = line[at];
    raw.push_back(c);
    ++at;
    if (c == '\\') {
      if (at < line.size()) {
        word.push_back(line[at]);
        raw.push_back(line[at]);
        ++at;
      }
    } else if (c == '\'') {
      while (at < line.size() && line[at] != '\'') word.push_back(line[at++]);
      if (at < line.size()) ++at;
      raw.push_back('\'');
    } else if (c == '"') {
      while (at < line.size() && line[at] != '"') {
        if (line[at] == '$' || line[at] == '`') plain = false;
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        word.push_back(line[at++]);
      }
      if (at < line.size()) ++at;
      raw.push_back('"');
    } else {
      if (c == '$' || c == '`') plain = false;
      word.push_back(c);
    }
  }
  return word;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  // The shell's own default when PATH is not set.
  const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
  std::string fallback(size, '\0');
  if (size > 0) ::confstr(_CS_PATH, fallback.data(), size);
  if (!fallback.empty() && fallback.back() == '\0') fallback.pop_back();
  return fallback;
}

}  // namespace

std::string CommandWord(const std::string& commandLine, bool& plain) {
  plain = true;
  std::size_t at = 0;
  std::string raw;
  for (;;) {
    while (at < commandLine.size() && IsBlank(commandLine[at])) ++at;
    if (at >= commandLine.size() || EndsWord(commandLine[at])) return std::string();
    bool wordPlain = true;
    std::string word = ReadWord(commandLine, at, raw, wordPlain);
    if (!IsAssignment(raw)) {
      plain = wordPlain;
      return word;
    }
  }
}

bool CommandExists(const std::string& commandLine) {
  bool plain = true;
  const std::string word = CommandWord(commandLine, plain);
  if (!plain) return true;
  if (word.empty()) return false;
  if (word.find('/') != std::string::npos) return IsExecutableFile(word);
  const std::string path = SearchPath();
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    const std::string directory =
        path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry is the current directory.
    if (IsExecutableFile((directory.empty() ? std::string(".") : directory) + "/" + word)) return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}
