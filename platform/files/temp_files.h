#pragma once
// Temporary files of the writers. A file being replaced is written beside
// itself (or, where its folder cannot take one, in the program's own folder)
// under a hidden name of one fixed shape:
//   .NAME.PROGRAM-PID-XXXXXX.tmp
// PROGRAM is "placardo" or "borduro", PID the process that made it (for the
// reader's information only), XXXXXX six letters and digits. Its maker holds
// an advisory write lock on it (write_locks.h) for as long as it lives; a
// file of that shape that nobody holds belongs to a writer that ended (kill
// -9, the out-of-memory killer, a power loss) and is removed by the next
// writer in that folder, whatever its PID says. Names of any other shape
// are never touched, even when they end in ".tmp".

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/process/unique_fd.h"

class FolderScans;

// The program word of the temporary names: "borduro" in borduro, else
// "placardo" (tests and tools write as placardo does).
const std::string& ProgramName();

// Creates a new empty temporary file for `target` in `folder` (the target's
// own folder, so that a rename can put it in place, or the program's
// folder), open for reading and writing and locked; stores its path in
// `tempPath`. Its mode is `mode` exactly (bits the umask took are set
// again), or without one what any new file gets (0666 less the umask).
// `made`, where given, gets the new file's status: its identity, owner,
// group and mode. Its name is not followed should a link appear there
// (O_EXCL). Errors raise the Failure for their errno (76 for a missing
// folder, 75 no access, 70 read-only, 61 full ...) with `failurePath` as
// the failure's path: the file the user named, or the folder where it is
// not the file's own.
UniqueFd CreateTempFile(const std::string& folder, const std::string& target, std::optional<mode_t> mode,
                        std::string& tempPath, const std::string& failurePath, struct stat* made = nullptr);

// An unnamed file for bytes only this process needs (removed from the folder
// at once, so it never outlives the process): in $TMPDIR, else /tmp. For
// what a reader keeps of a pipe; the writers keep their copies beside the
// files they write.
UniqueFd CreateScratchFile();

// The shared temporary folder: $TMPDIR, else /tmp. The last resort for a
// scratch file, where neither a file's own folder nor the program's takes
// one.
std::string TemporaryFolder();

// Whether `name` has the shape of a temporary name above.
bool IsTemporaryName(std::string_view name);

// Removes from `folder` every temporary file of the shape above that no
// live writer holds. Nothing else is touched; errors are ignored (a folder
// that cannot be read has nothing to remove for us). The folder's listing
// comes from `scans`, so that a folder already listed for this generation
// is not read again.
void RemoveStaleTemporaries(const std::string& folder, FolderScans& scans);
