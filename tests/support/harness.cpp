#include "support/harness.h"

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "colours/colour_pickers.h"
#include "platform/text/cp437.h"
#include "platform/terminal/runtime.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/windows.h"

Harness::Harness() {
  TheScreen() = Screen();
  ResetToolkit();
  SetColourPickerVariant(ColourPickerVariant::Placardo);
  backend_.setScriptEndHook([this] {
    windowsWhenKeysRanOut_ = OpenWindowCount();
    screenWhenKeysRanOut_ = TheScreen();
  });
}

void Harness::keys(std::initializer_list<KeyCode> keys) {
  for (const KeyCode& key : keys) backend_.addKey(key);
}

void Harness::type(const std::string& text) { backend_.addText(text); }

std::string Harness::row(int row) const { return TheScreen().rowText(row); }

std::string Harness::text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length; ++c) {
    const ScreenCell* cell = TheScreen().cellAt(row, c);
    if (cell) out += Cp437ToUtf8(cell->character);
  }
  return out;
}

std::string Harness::snapshot() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) out += TheScreen().rowText(r) + "\n";
  return out;
}

std::uint8_t Harness::attr(int row, int col) const {
  const ScreenCell* cell = TheScreen().cellAt(row, col);
  if (!cell) throw std::out_of_range("cell outside the grid");
  return cell->attribute;
}

std::uint8_t Harness::character(int row, int col) const {
  const ScreenCell* cell = TheScreen().cellAt(row, col);
  if (!cell) throw std::out_of_range("cell outside the grid");
  return cell->character;
}

std::string Harness::bytes(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(character(row, c)));
  return out;
}

const std::vector<SoundCue>& Harness::sounds() const { return speaker_.played(); }

std::vector<std::string> Harness::soundNames() const {
  std::vector<std::string> names;
  for (const SoundCue& cue : speaker_.played()) names.push_back(cue.name);
  return names;
}

namespace {

// /dev/shm when it is a tmpfs the test may write to.
bool MemoryFolderUsable(const char* folder) {
  struct statfs info {};
  return ::statfs(folder, &info) == 0 && info.f_type == TMPFS_MAGIC && ::access(folder, W_OK | X_OK) == 0;
}

}  // namespace

TempDir::TempDir(TempPlace place) : previous_(std::filesystem::current_path()) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const char* memory = "/dev/shm";
  std::filesystem::path base = place == TempPlace::Memory && MemoryFolderUsable(memory)
                                   ? std::filesystem::path(memory)
                                   : std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = base / ("bbs-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      break;
    }
  }
  if (path_.empty()) throw std::runtime_error("cannot make a temporary directory");
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // Make read-only test folders removable again.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

namespace {

std::vector<std::string> splitRows(const std::string& bytes) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      rows.push_back(bytes.substr(start));
      break;
    }
    rows.push_back(bytes.substr(start, end - start + 2));
    start = end + 2;
  }
  return rows;
}

std::string hex(const std::string& bytes) {
  std::ostringstream out;
  static const char* digits = "0123456789ABCDEF";
  for (unsigned char byte : bytes) out << digits[byte >> 4] << digits[byte & 15] << ' ';
  return out.str();
}

}  // namespace

int OpenDescriptorCount() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(entry.path(), unreadable).string() != "anon_inode:[io_uring]") ++count;
  }
  return count;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "identical";
  std::vector<std::string> want = splitRows(expected);
  std::vector<std::string> got = splitRows(actual);
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string a = i < want.size() ? want[i] : "<none>";
    std::string b = i < got.size() ? got[i] : "<none>";
    if (a != b) {
      return "row " + std::to_string(i + 1) + " differs\n  expected: " + hex(a) + "\n  actual:   " + hex(b);
    }
  }
  return "sizes differ";
}

std::string Cp437StringToUtf8(const std::string& bytes) {
  std::string out;
  for (const unsigned char byte : bytes) out += Cp437ToUtf8(byte);
  return out;
}
