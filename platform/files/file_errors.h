#pragma once
// Failure numbers for file operations that need more than the plain errno
// mapping: a missing file and a missing directory both report ENOENT.

#include <string>

// Raises the Failure for `error` met while opening `hostPath`: ENOENT
// becomes 76 when the directory part of the path does not exist and 53 when
// only the file is missing; every other errno as FailureNumberFromErrno.
[[noreturn]] void RaiseOpenFailure(int error, const std::string& hostPath, const std::string& what);

// The directory part of a host path ("." for a bare name, "/" for the root).
std::string ParentDirectory(const std::string& hostPath);
// The path of `name` in `folder`, as ParentDirectory takes it apart again:
// a bare name in "." (or in no folder at all), one "/" between the two
// however the folder ends. The one way this tree joins a folder and a name.
std::string InFolder(const std::string& folder, const std::string& name);
