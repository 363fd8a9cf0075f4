#pragma once
// Temporary files of the writers. A file being replaced is written beside
// itself under a hidden name that says who made it:
//   .NAME.PROGRAM-PID-XXXXXX.tmp
// so that the leftovers of a process killed outright (kill -9, the
// out-of-memory killer, power loss) can be told from the files of a process
// still at work, and removed by the next writer in that folder.

#include <string>

#include "platform/system/unique_fd.h"

// The program name used in temporary names: the name the program was
// started under unless set; only letters, digits and "_" are kept.
const std::string& ProgramName();
void SetProgramName(const std::string& name);

// Creates a new empty temporary file beside `target` (in its folder, so that
// a rename can put it in place) with the given mode; returns its open
// descriptor and stores its path in `tempPath`. Errors raise the Failure for the
// target's folder (76 missing, 75 no access, 70 read-only ...).
UniqueFd CreateTempBeside(const std::string& target, unsigned mode, std::string& tempPath);

// An unnamed file for bytes only this process needs (removed from the folder
// at once, so it never outlives the process): in $TMPDIR, else /tmp.
UniqueFd CreateScratchFile();

// True when `name` has the form of a temporary name above and the process
// that made it no longer runs; `pid` receives its process id.
bool IsLeftoverOfEndedProcess(const std::string& name, long& pid);

// Removes from `folder` every temporary file of a process that no longer
// runs. Nothing else is touched; errors are ignored (a folder that cannot be
// read has nothing to remove for us).
void RemoveLeftovers(const std::string& folder);
