// Start-up reading of settings files with arbitrary contents, in a private
// temporary directory: the input holds the five files separated by the
// bytes 0xFF 0x00 (a part left out means a missing file). loadSettings must
// either succeed or raise a Failure; after a success every file exists.
// The settings are read from the working folder, so each input runs with the
// private directory as working folder and the caller's is restored before
// returning: the fuzzer names its corpus relative to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/process/failure.h"
#include "settings/settings.h"
#include "settings/settings_files.h"

namespace {

const char* const kNames[] = {"PLACARDO.CFG", "PLSTYLE.CFG", "PLEDITOR.CFG", "PLACARDO.CFN", "PLCOLOR.SET"};

const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path directory = [] {
    std::random_device seed;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bbs-fuzz-settings-" + std::to_string(seed()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& directory = WorkDirectory();
  // Registered once the directory exists, so that it runs before the
  // directory's name is destroyed at exit.
  static const bool cleanupRegistered = [] {
    return std::atexit([] {
             std::error_code ignored;
             std::filesystem::remove_all(WorkDirectory(), ignored);
           }) == 0;
  }();
  (void)cleanupRegistered;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) std::filesystem::remove_all(entry);

  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string separator("\xFF\x00", 2);
  std::size_t start = 0;
  for (const char* name : kNames) {
    if (start > input.size()) break;
    std::size_t end = input.find(separator, start);
    if (end == std::string::npos) end = input.size();
    const std::string part = input.substr(start, end - start);
    // A part that is exactly "-" stands for a missing file.
    if (part != "-") {
      std::ofstream out(directory / name, std::ios::binary);
      out << part;
    }
    start = end + separator.size();
  }
  // Restores the caller's working folder however the input ends.
  struct InWorkDirectory {
    std::filesystem::path caller = std::filesystem::current_path();
    explicit InWorkDirectory(const std::filesystem::path& work) { std::filesystem::current_path(work); }
    ~InWorkDirectory() {
      std::error_code ignored;
      std::filesystem::current_path(caller, ignored);
    }
  } inWorkDirectory(directory);
  resetSettingsForTests();
  try {
    loadSettings();
    for (const char* name : kNames) {
      if (!std::filesystem::exists(directory / name)) std::abort();
    }
  } catch (const Failure&) {
  }
  return 0;
}
