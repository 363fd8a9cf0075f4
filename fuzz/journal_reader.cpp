// The journal's reader and its play, on journals a hostile writer or a
// damaged disk could leave. The input is a little program that writes a
// journal for a private folder of two display files and three copies:
// lines of every kind with identities and lengths taken from the input,
// raw lines, flipped bytes and a torn end. Whatever it writes:
// - the reader takes only entries that a writer of ours can have written:
//   absolute paths without a NUL byte, copies under our names beside their
//   target or in the journal's folder, an append's kept end exactly the
//   bytes between its cut and its old end; a damaged journal gives none;
// - played (by the start's recovery), it changes nothing outside its
//   folder and makes no file longer than the longest file there before.
// A journal whose entries name anything outside the folder is only read,
// never played: the check of that is the first property.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/process/failure.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal_lines.h"

namespace fs = std::filesystem;

namespace {

const fs::path& WorkDirectory() {
  static const fs::path directory = [] {
    std::random_device seed;
    fs::path path = fs::temp_directory_path() / ("bbs-fuzz-journal-" + std::to_string(seed()));
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }();
  return directory;
}

// The folder's files and their first bytes.
const char* const kFiles[][2] = {
    {"A.ANS", "old A, with an end"},
    {"B.ANS", "old B"},
    {".A.ANS.placardo-1-aaaaaa.tmp", "new A"},
    {".B.ANS.placardo-1-bbbbbb.tmp", "new B, longer than it was"},
    {".A.ANS.placardo-1-cccccc.tmp", "saved"},
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }
  long long length() {
    const unsigned b = byte();
    // Mostly small, now and then far beyond any file.
    return b < 250 ? static_cast<long long>(b % 40) : (1LL << (b - 210));
  }
  std::string bytes(std::size_t most) {
    const std::size_t count = std::min<std::size_t>(byte() % (most + 1), size_ - std::min(at_, size_));
    std::string out(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string Path(unsigned index) {
  return (WorkDirectory() / kFiles[index % std::size(kFiles)][0]).string();
}

FileId Identity(Input& in) {
  const unsigned b = in.byte();
  if (b < 200) return IdAt(Path(b));
  return FileId{b, in.byte()};
}

std::string JournalFrom(Input& in) {
  std::string text;
  while (!in.done()) {
    JournalEntry e;
    e.target = Path(in.byte() % 2);
    switch (in.byte() % 9) {
      case 0:
        text += JournalHeaderLine("placardo", in.byte());
        break;
      case 1:
        e.kind = JournalEntry::Kind::Append;
        e.file = Identity(in);
        e.oldLength = in.length();
        e.cutAt = in.length();
        e.tail = in.bytes(8);
        text += JournalEntryLine(e);
        break;
      case 2:
        e.kind = JournalEntry::Kind::Replace;
        e.temp = Path(in.byte());
        if (in.byte() % 2) e.keep = Path(in.byte());
        e.file = Identity(in);
        e.old = Identity(in);
        text += JournalEntryLine(e);
        break;
      case 3:
        e.kind = JournalEntry::Kind::Overwrite;
        e.file = Identity(in);
        e.oldLength = in.length();
        e.newLength = in.length();
        e.saved = Path(in.byte());
        e.scratch = Path(in.byte());
        text += JournalEntryLine(e);
        break;
      case 4:
        text += JournalDirectionLine(CommitWay::Forward);
        break;
      case 5:
        text += JournalDirectionLine(CommitWay::Back);
        break;
      case 6:
        text += in.bytes(40) + "\n";
        break;
      case 7:
        if (!text.empty()) text[in.byte() * 7 % text.size()] ^= static_cast<char>(1 << (in.byte() % 8));
        break;
      case 8:
        if (!text.empty()) text.resize(text.size() - in.byte() % std::min<std::size_t>(text.size(), 30));
        break;
    }
  }
  return text;
}

bool Inside(const std::string& path, const std::string& folder) {
  return path.empty() || ParentDirectory(path) == folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = WorkDirectory().string();
  static const bool cleanupRegistered = [] {
    return std::atexit([] {
             std::error_code ignored;
             fs::remove_all(WorkDirectory(), ignored);
           }) == 0;
  }();
  (void)cleanupRegistered;
  for (const auto& entry : fs::directory_iterator(WorkDirectory())) fs::remove_all(entry);
  std::uintmax_t longest = 0;
  for (const auto& file : kFiles) {
    std::ofstream(WorkDirectory() / file[0], std::ios::binary) << file[1];
    longest = std::max<std::uintmax_t>(longest, std::char_traits<char>::length(file[1]));
  }

  // The bytes themselves as a journal's text, and the journal the input
  // writes: both only read.
  Input in(data, size);
  const std::string text = JournalFrom(in);
  bool played = true;
  for (const std::string& journal : {std::string(reinterpret_cast<const char*>(data), size), text}) {
    for (const JournalReading reading : {JournalReading::Strict, JournalReading::Salvage}) {
      const JournalText read = ReadJournalText(journal, folder, reading);
      if (reading == JournalReading::Strict && read.damagedLine != 0 && !read.entries.empty()) std::abort();
      for (const JournalEntry& e : read.entries) {
        for (const std::string* path : {&e.target, &e.temp, &e.keep, &e.saved, &e.scratch}) {
          if (path->find('\0') != std::string::npos) std::abort();
          if (!path->empty() && path->front() != '/') std::abort();
          if (!Inside(*path, folder)) played = false;
        }
        for (const std::string* copy : {&e.temp, &e.keep, &e.saved, &e.scratch}) {
          if (!copy->empty() && !IsCopyNameFor(*copy, e.target, folder)) std::abort();
        }
        if (e.kind == JournalEntry::Kind::Append &&
            (e.cutAt > e.oldLength || static_cast<long long>(e.tail.size()) != e.oldLength - e.cutAt ||
             static_cast<long long>(e.tail.size()) > kLongestCutEnd)) {
          std::abort();
        }
      }
    }
  }
  if (!played) return 0;

  std::ofstream(WorkDirectory() / kJournalName, std::ios::binary) << text;
  fs::permissions(WorkDirectory() / kJournalName, fs::perms::owner_read | fs::perms::owner_write);
  try {
    RecoverCommit(folder);
  } catch (const Failure&) {
  }
  for (const auto& entry : fs::directory_iterator(WorkDirectory())) {
    const std::string name = entry.path().filename().string();
    const bool ours = name == kJournalName || std::any_of(std::begin(kFiles), std::end(kFiles),
                                                          [&](const auto& file) { return name == file[0]; });
    if (!ours) std::abort();
    if (entry.is_regular_file() && name != kJournalName && entry.file_size() > longest) std::abort();
  }
  return 0;
}
