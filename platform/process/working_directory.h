#pragma once
// The current directory of a run: where the fixed names (settings files,
// style files) are found. `--dir` moves it; paths typed on the command line
// stay relative to where the program was started.

#include <string>

// The absolute path of the current directory.
std::string CurrentDirectory();

// Makes directory the current one. Throws Failure: 76 when it does not exist
// or is not a directory, otherwise the number of the system's error.
void EnterDirectory(const std::string& directory);

// An operator-typed path ("OUT\BULL.BBS", "C:\WC30\X.BBS", "/srv/x") made
// independent of the current directory: a relative one is put below
// `directory`, an absolute one (after a drive prefix) is kept as typed. An
// empty text stays empty.
std::string AnchorTypedPath(const std::string& typed, const std::string& directory);
