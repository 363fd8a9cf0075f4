#pragma once
// Writing a file of the current directory complete or not at all.

#include <string>

// Replaces (or creates) the file called fileName in the current directory
// with bytes. An existing entry whose name differs only in letter case is the
// same file and is replaced under its own spelling. A plain file is written
// to a temporary sibling that is renamed over it only when every byte is
// written; a device or pipe is written in place. On any failure nothing is
// left behind and a Failure with the error window's number is thrown: 76 for
// a name holding a path separator, otherwise the number of the file system's
// error.
void ReplaceFileInCurrentDirectory(const std::string& fileName, const std::string& bytes);
