#pragma once
// An external style named on a command line as its slot of the style list
// holds it, without ".STY".

#include <string>

class FolderScans;

// The style file of the slot of PLSTYLE.CFG (in the current directory)
// that holds `name`, in any case: NAME.STY in `folder` (its absolute path),
// matched without regard to case; the looks go to `scans`. UsageError
// (UnlistedStyleMessage) when no slot holds it. Nothing is created; a list
// cut short is a Failure, as where the form reads it.
std::string ListedStyleFile(const std::string& name, const std::string& folder, FolderScans& scans);
