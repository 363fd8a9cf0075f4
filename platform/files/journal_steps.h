#pragma once
// The steps of a journal's entries, one class for each kind of change
// (journal_lines.h's JournalEntry::Kind): a replacement beside the file, an
// append, a write over a file in place. Each knows its way forward, its
// undo, whether it fits the files as they are (J6 of commit_journal.h) and
// what it leaves behind; the live commit and the recovery both go through
// them. A device or standard output has no entry: nothing of it can be
// taken back. Every step compares identities and lengths before it acts
// (J3), so that it may be taken any number of times.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/file_copy.h"
#include "platform/files/journal_lines.h"

// How a set's entries are played. The next start's recovery plays them as
// its journal says; the live commit plays the very same steps, knowing a
// little more: it holds the set's locks, so the names are as its writers
// left them, and its folders are open already.
struct Playback {
  // Whether an ending signal may cut a step forward short (never back).
  Interruption interruption = Interruption::Never;
  // The names are known to be as the writers left them (SwapForward).
  bool namesKnown = false;
  // A set of one file without a journal: the rename over the old file is
  // the whole commit.
  bool oneRename = false;
  // Gives a replacement where no swap is offered the name its old file
  // moves to, and has the journal hold it, before it is used; unset: the
  // name the journal recorded.
  std::function<void(JournalEntry&)> keepName;
  // Flushes the folders of the replaced files to the disk, raising a
  // failure; unset: each is opened and flushed here, errors ignored.
  std::function<void(const std::vector<std::string>&)> syncFolders;
  // The first failure ends the play (the caller then undoes the set);
  // else every entry is still tried.
  bool stopAtFirstFailure = false;
};

class ChangeSteps {
 public:
  virtual ~ChangeSteps() = default;
  // The new version in place, as `playback` says.
  virtual void forward(const JournalEntry& entry, const Playback& playback) const = 0;
  // The old version back, never cut short.
  virtual void back(const JournalEntry& entry) const = 0;
  // Why the entry does not fit its files as they are, in words that follow
  // the journal's name ("would make A.ANS longer than it was: left alone");
  // empty when it fits.
  virtual std::string misfit(const JournalEntry& entry) const = 0;
  // Removes what the side not taken left behind. Errors are ignored.
  virtual void dropLeftovers(const JournalEntry& entry, CommitWay way) const noexcept = 0;
};

// The steps of `kind`.
const ChangeSteps& StepsOf(JournalEntry::Kind kind);

// The identity of the regular file at `path` (not followed if a link);
// none when there is none.
FileId IdAt(const std::string& path);

// Brings the file of `entry` to one side: Forward the new version, Back the
// old one; nothing when it is there already. Going back is never cut short
// by an ending signal; going forward is only where `interruption` allows
// it. Failure when it cannot be done (the journal must then stay).
void ApplyEntry(const JournalEntry& entry, CommitWay way, Interruption interruption);
// Brings every entry of a set to one side, never cut short (the last entry
// first going back), then flushes the folders of the replaced files to the
// disk. The first failure, when one could not be; the others are still
// done.
std::optional<Failure> ApplyEntries(const std::vector<JournalEntry>& entries, CommitWay way,
                                    const Playback& playback = {});
// Forward for a replacement in one step, where the file system can swap two
// names (the old file then stays at hand under the temporary name). True
// when done, or when nothing was left to do; false, with nothing changed,
// where the file system offers no swap (NFS, CIFS, some FUSE file
// systems): the entry then needs a `keep` name in the journal before
// ApplyEntry moves the old file there. `namesKnown`: the caller holds the
// set's locks and knows that the names are as its writer left them (the new
// file under the temporary name, the old one, if any, under the target's),
// so that they need not be looked at first.
bool SwapForward(const JournalEntry& entry, bool namesKnown = false);
// Forward for a replacement where no swap is offered: the old file first
// moves to the entry's `keep` name, then the new one takes its place.
void ReplaceInTwoSteps(const JournalEntry& entry);
// Removes what the side not taken left behind (an old file under a
// temporary name, copies of old or new bytes). Errors are ignored.
void DropLeftovers(const JournalEntry& entry, CommitWay way) noexcept;

// Why the first entry that does not fit its files does not (J6), in words
// that follow the journal's name; empty when all fit. Asked of every entry
// before any acts.
std::string FirstMisfit(const std::vector<JournalEntry>& entries);

// Writes all of `bytes` at `offset`, and flushes a file to the disk; both
// raise the Failure of their errno, naming `what`.
void WriteAllAt(int fd, std::string_view bytes, long long offset, const std::string& what);
void SyncOrRaise(int fd, const std::string& what);
// Flushes the folder of `path` to the disk; errors are ignored.
void SyncFolderOf(const std::string& path);
