#pragma once
// The text of a commit journal (commit_journal.h): one record a line, each
// line its checksum, a blank and the record. Paths and bytes are written
// with every byte outside a small safe set as %XX, so that a record never
// holds a blank or a line end of its own.
//
// Reading tells three kinds of journal apart:
// - whole: every line checks;
// - torn: the last line, or the last piece without a line end, does not
//   check (a power loss or a kill cut the last write short). It is dropped,
//   and the journal is what comes before it;
// - damaged: a line that does not check with a whole line after it, or a
//   line that checks but cannot be ours (lengths that cannot be, a copy
//   that is not one of our names, a path with a NUL byte, a record of no
//   known kind). Media damage or tampering: nothing in it may be acted on.
//
// This module only reads and writes text; it looks at no file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

inline constexpr const char* kJournalName = "PLACARDO.JNL";

// The longest old end an append cuts off and keeps in its record (a SAUCE
// record with all its comment lines is about 16 KiB).
inline constexpr long long kLongestCutEnd = 64 * 1024;

// A file's identity; none (inode 0) for a file that does not exist.
struct FileId {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileId&) const = default;
  explicit operator bool() const { return inode != 0; }
};
FileId IdOf(const struct stat& info);

// One file's change. Paths are absolute and name the file itself (links
// followed before).
struct JournalEntry {
  enum class Kind { Replace, Append, Overwrite };
  Kind kind = Kind::Replace;
  std::string target;
  // Replace: the new file, which takes the target's name, and the file it
  // replaces (none when there was none). Append, Overwrite: the target.
  FileId file;
  FileId old;
  std::string temp;  // Replace: the new file's name until it takes the target's
  // Replace, where no swap of two names is offered: the name the old file
  // is moved to before the new one takes its place.
  std::string keep;
  long long oldLength = 0;  // Append, Overwrite: the target's length before
  long long cutAt = 0;      // Append: where the new bytes begin (oldLength unless the old end was cut)
  std::string tail;         // Append: the old bytes from cutAt to oldLength
  long long newLength = 0;  // Overwrite: the new bytes' length
  std::string saved;        // Overwrite: a copy of the old bytes
  std::string scratch;      // Overwrite: the new bytes
};

enum class CommitWay { Forward, Back };

// The first line of a journal: its format and its writer.
std::string JournalHeaderLine(const std::string& program, long long processId);
// The line that names a device number's file system by its id (statfs's
// f_fsid, taken from the file system's UUID where it has one): a device
// number may change from one boot to the next (loop, LVM, md, USB disks),
// the file system's id does not.
std::string JournalDeviceLine(unsigned long long device, unsigned long long fileSystem);
// The line of an entry, and of a direction.
std::string JournalEntryLine(const JournalEntry& entry);
std::string JournalDirectionLine(CommitWay way);

// What a journal's text says.
struct JournalText {
  std::string holder;  // "placardo, process 4711"; empty when not told
  unsigned long long holderPid = 0;
  // The entries, a later one for a target in the earlier one's place.
  std::vector<JournalEntry> entries;
  CommitWay way = CommitWay::Back;
  // The file system of each device number the entries name, as it was.
  struct Device {
    unsigned long long device = 0;
    unsigned long long fileSystem = 0;
  };
  std::vector<Device> devices;
  // Damaged: the first line that cannot be ours (1 for the first), and
  // why, in words; 0 for a whole or torn journal.
  int damagedLine = 0;
  std::string damage;
};

enum class JournalReading {
  Strict,   // a damaged journal comes back with its damage and no entries
  Salvage,  // every line that checks is taken, the others are left out
};

// Reads the text of the journal kept in `journalFolder` (absolute), whose
// copies lie beside their targets or there.
JournalText ReadJournalText(std::string_view text, const std::string& journalFolder,
                            JournalReading reading = JournalReading::Strict);

// Whether `copy` is a name this program gives a copy of `target`'s bytes:
// a temporary name (temp_files.h) in the target's folder or in
// `journalFolder`.
bool IsCopyNameFor(const std::string& copy, const std::string& target, const std::string& journalFolder);
