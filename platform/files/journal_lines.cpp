/*
 * Turns journal records into checksummed lines, and a journal's text back into entries, device
 * numbers and a direction. Writing runs from the Journal...Line functions through Record, which
 * escapes paths and bytes, to Line, which puts the checksum in front. Reading runs line by line
 * through ReadLine, which checks the sum before it looks at a field, and on to ParseEntry. Only
 * ReadJournalText can tell a torn end from damage, as that depends on what follows a failed line.
 * Record and ParseEntry share one order of fields and have to change together.
 */
#include "platform/files/journal_lines.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"

namespace {

constexpr int kFormatVersion = 1;

std::uint64_t Checksum(std::string_view text) {
  // FNV-1a: enough to tell a line cut short or half written from a whole one.
  std::uint64_t hash = 14695981039346656037ULL;
  // Unsigned, so that bytes from 0x80 up are not sign-extended where char is signed: the sum would
  // then differ between platforms.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string ChecksumText(std::string_view record) {
  // Sixteen digits and snprintf's NUL, which the returned string drops. The fixed width is what
  // lets ReadLine look for the blank at index 16 and the record from 17.
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Checksum(record)));
  return std::string(sum, 16);
}

// Blank, line end and '%' have to stay out of this set: Fields splits at blanks, ReadJournalText
// at line ends, and Unescaped takes '%' for the start of an escape.
bool Plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
         c == '_' || c == '-' || c == '#' || c == '+' || c == ',' || c == ':' || c == '@' || c == '~';
}

const char kHexDigits[] = "0123456789abcdef";

// A path with every byte outside a safe set as %XX; "-" for an empty one.
std::string Escaped(const std::string& text) {
  if (text.empty()) return "-";
  std::string out;
  for (unsigned char c : text) {
    // A text that is just "-" becomes "%2d", since a bare "-" already stands for the empty one.
    if (Plain(c) && !(c == '-' && text.size() == 1)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    }
  }
  return out;
}

// Takes lower-case digits only, as Escaped writes them: "%2f" is read, "%2F" is refused.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescaped(std::string_view text, std::string& out) {
  out.clear();
  if (text == "-") return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%2f" passes (2 < 3), "%2" fails (2 >= 2).
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// A path as the writer gives them: absolute, and without a NUL byte, which
// the system would take for its end (and so for another file).
bool UnescapedPath(std::string_view text, std::string& out) {
  return Unescaped(text, out) && !out.empty() && out.front() == '/' && out.find('\0') == std::string::npos;
}

// Needs e.target filled in already, so callers have to parse the target before its copies.
bool UnescapedCopy(std::string_view text, std::string& out, const JournalEntry& e, const std::string& folder) {
  return UnescapedPath(text, out) && IsCopyNameFor(out, e.target, folder);
}

// Gives at least one field, an empty one for an empty record, so f[0] may be read unchecked. Two
// blanks in a row, or one at the end, give an empty field, which spoils the count the callers
// compare. The views point into `record`.
std::vector<std::string_view> Fields(std::string_view record) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= record.size()) {
    std::size_t end = record.find(' ', start);
    if (end == std::string_view::npos) end = record.size();
    fields.push_back(record.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

bool Number(std::string_view text, unsigned long long& value) {
  if (text.empty() || text.size() > 20) return false;
  unsigned long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned long long digit = static_cast<unsigned long long>(c - '0');
    // Tests before multiplying, so nothing wraps. After 1844674407370955161 a digit 5 is accepted
    // and gives the largest 64-bit value; a digit 6 lowers the bound to 1844674407370955160 and is
    // refused.
    if (number > (UINT64_MAX - digit) / 10) return false;
    number = number * 10 + digit;
  }
  value = number;
  return true;
}

bool Length(std::string_view text, long long& value) {
  unsigned long long number = 0;
  if (!Number(text, number) || number > static_cast<unsigned long long>(INT64_MAX)) return false;
  value = static_cast<long long>(number);
  return true;
}

std::string Record(const JournalEntry& e) {
  const auto n = [](auto value) { return std::to_string(value); };
  switch (e.kind) {
    case JournalEntry::Kind::Replace:
      return "replace " + Escaped(e.target) + " " + Escaped(e.temp) + " " + Escaped(e.keep) + " " +
             n(e.file.device) + " " + n(e.file.inode) + " " + n(e.old.device) + " " + n(e.old.inode);
    case JournalEntry::Kind::Append:
      return "append " + Escaped(e.target) + " " + n(e.file.device) + " " + n(e.file.inode) + " " +
             n(e.oldLength) + " " + n(e.cutAt) + " " + Escaped(e.tail);
    case JournalEntry::Kind::Overwrite:
      return "overwrite " + Escaped(e.target) + " " + n(e.file.device) + " " + n(e.file.inode) + " " +
             n(e.oldLength) + " " + Escaped(e.saved) + " " + n(e.newLength) + " " + Escaped(e.scratch);
  }
  return std::string();
}

std::string Line(const std::string& record) { return ChecksumText(record) + " " + record + "\n"; }

// An entry's record, every field checked against what a writer of ours
// can have written; the words say what cannot be.
bool ParseEntry(const std::vector<std::string_view>& f, const std::string& folder, JournalEntry& e,
                std::string& why) {
  // Each branch below sets its own words before it checks, so these remain only for an unknown
  // kind or a wrong number of fields.
  why = "a record of a kind no writer makes";
  if (f[0] == "replace" && f.size() == 8) {
    e.kind = JournalEntry::Kind::Replace;
    why = "a replacement whose names or identities cannot be ours";
    // The order matters: the copies are checked against the target parsed first. Both must lie in
    // the target's own folder, though UnescapedCopy would also allow the journal's: they are
    // renamed to the target, and a rename cannot cross file systems.
    return UnescapedPath(f[1], e.target) && UnescapedCopy(f[2], e.temp, e, folder) &&
           (f[3] == "-" || UnescapedCopy(f[3], e.keep, e, folder)) && Number(f[4], e.file.device) &&
           Number(f[5], e.file.inode) && Number(f[6], e.old.device) && Number(f[7], e.old.inode) &&
           ParentDirectory(e.temp) == ParentDirectory(e.target) &&
           (e.keep.empty() || ParentDirectory(e.keep) == ParentDirectory(e.target));
  }
  // With an old length of 1000 and a cut at 900, the tail must decode to exactly 100 bytes; an
  // empty tail ("-") needs the cut at the old length.
  if (f[0] == "append" && f.size() == 7) {
    e.kind = JournalEntry::Kind::Append;
    why = "an append whose path or lengths cannot be";
    // The kept end is exactly what lay between the cut and the old end:
    // undoing never makes the file longer than it was.
    return UnescapedPath(f[1], e.target) && Number(f[2], e.file.device) && Number(f[3], e.file.inode) &&
           Length(f[4], e.oldLength) && Length(f[5], e.cutAt) && Unescaped(f[6], e.tail) &&
           e.cutAt <= e.oldLength && static_cast<long long>(e.tail.size()) == e.oldLength - e.cutAt &&
           static_cast<long long>(e.tail.size()) <= kLongestCutEnd;
  }
  if (f[0] == "overwrite" && f.size() == 8) {
    e.kind = JournalEntry::Kind::Overwrite;
    why = "a write in place whose copies are not ours";
    // The copies may lie in the journal's folder here, as their bytes are copied and not renamed.
    // They must differ, or going forward and going back would read the same file.
    return UnescapedPath(f[1], e.target) && Number(f[2], e.file.device) && Number(f[3], e.file.inode) &&
           Length(f[4], e.oldLength) && UnescapedCopy(f[5], e.saved, e, folder) && Length(f[6], e.newLength) &&
           UnescapedCopy(f[7], e.scratch, e, folder) && e.saved != e.scratch;
  }
  return false;
}

// A later record takes the earlier one's position, not the end, because ApplyEntries walks the
// entries in order, or in reverse to undo.
void Upsert(std::vector<JournalEntry>& entries, const JournalEntry& entry) {
  for (JournalEntry& known : entries) {
    if (known.target == entry.target) {
      known = entry;
      return;
    }
  }
  entries.push_back(entry);
}

// Unchecked may still be a torn end; NotOurs passed its checksum, so it is damage wherever it
// stands.
enum class LineRead { Taken, Unchecked, NotOurs };

LineRead ReadLine(std::string_view line, int number, const std::string& folder, JournalText& out,
                  std::string& why) {
  why = "a line whose checksum fails";
  // Sixteen digits, a blank and at least one byte of record; the length is tested first so that
  // line[16] exists.
  if (line.size() < 18 || line[16] != ' ') return LineRead::Unchecked;
  const std::string_view record = line.substr(17);
  if (line.substr(0, 16) != ChecksumText(record)) return LineRead::Unchecked;
  const std::vector<std::string_view> f = Fields(record);
  if (f[0] == "journal") {
    why = number == 1 ? "a journal of another format" : "a second first line";
    if (number != 1 || f.size() != 4 || f[1] != std::to_string(kFormatVersion)) return LineRead::NotOurs;
    out.holder = std::string(f[2]) + ", process " + std::string(f[3]);
    // An unreadable process number does not spoil the line: the holder's words stay and the number
    // is 0.
    if (!Number(f[3], out.holderPid)) out.holderPid = 0;
    return LineRead::Taken;
  }
  if (number == 1) {
    why = "no first line of a journal";
    return LineRead::NotOurs;
  }
  if (f[0] == "device" && f.size() == 3) {
    JournalText::Device device;
    why = "a device line that cannot be";
    if (!Number(f[1], device.device) || !Number(f[2], device.fileSystem)) return LineRead::NotOurs;
    out.devices.push_back(device);
    return LineRead::Taken;
  }
  if ((f[0] == "forward" || f[0] == "back") && f.size() == 1) {
    // The last direction line wins. If it was torn off, an earlier one holds, or else the default,
    // Back.
    out.way = f[0] == "forward" ? CommitWay::Forward : CommitWay::Back;
    return LineRead::Taken;
  }
  JournalEntry entry;
  if (!ParseEntry(f, folder, entry, why)) return LineRead::NotOurs;
  Upsert(out.entries, entry);
  return LineRead::Taken;
}

}  // namespace

FileId IdOf(const struct stat& info) {
  return FileId{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

// `program` goes in unescaped, so it must hold no blank or line end: "a b" would make five fields,
// and ReadLine takes only four.
std::string JournalHeaderLine(const std::string& program, long long processId) {
  return Line("journal " + std::to_string(kFormatVersion) + " " + program + " " + std::to_string(processId));
}

std::string JournalDeviceLine(unsigned long long device, unsigned long long fileSystem) {
  return Line("device " + std::to_string(device) + " " + std::to_string(fileSystem));
}

std::string JournalEntryLine(const JournalEntry& entry) { return Line(Record(entry)); }

std::string JournalDirectionLine(CommitWay way) { return Line(way == CommitWay::Forward ? "forward" : "back"); }

// Folders are compared as text, so the paths must be spelled alike. A copy without a slash is
// refused.
bool IsCopyNameFor(const std::string& copy, const std::string& target, const std::string& journalFolder) {
  const std::string folder = ParentDirectory(copy);
  const std::size_t slash = copy.rfind('/');
  return slash != std::string::npos && IsTemporaryName(std::string_view(copy).substr(slash + 1)) &&
         (folder == ParentDirectory(target) || folder == journalFolder);
}

JournalText ReadJournalText(std::string_view text, const std::string& journalFolder, JournalReading reading) {
  JournalText out;
  const bool strict = reading == JournalReading::Strict;
  const auto damaged = [&](int line, const std::string& why) {
    if (out.damagedLine == 0) {
      out.damagedLine = line;
      out.damage = why;
    }
  };
  int number = 0;
  int unchecked = 0;  // the line that did not check: the torn end, unless a line follows
  std::string uncheckedWhy;
  for (std::size_t start = 0; start < text.size() && !(strict && out.damagedLine != 0);) {
    const std::size_t end = text.find('\n', start);
    // A last piece without its line end was cut short: it counts for nothing.
    if (end == std::string_view::npos) break;
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    std::string why;
    switch (ReadLine(line, number, journalFolder, out, why)) {
      case LineRead::Taken:
        // A whole line after one that did not check: no cut write, damage.
        if (unchecked != 0) damaged(unchecked, uncheckedWhy);
        break;
      case LineRead::NotOurs:
        damaged(number, why);
        break;
      case LineRead::Unchecked:
        // A cut write spoils only the last line, so of two failed lines the earlier is damage.
        if (unchecked != 0) damaged(unchecked, uncheckedWhy);
        unchecked = number;
        uncheckedWhy = why;
        break;
    }
  }
  // Entries read before the damage are already in `out` and must not be acted on. The holder and
  // the devices read so far stay.
  if (strict && out.damagedLine != 0) {
    out.entries.clear();
    out.way = CommitWay::Back;
  }
  return out;
}
