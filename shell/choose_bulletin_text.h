#pragma once
// The text-file chooser the Generate command starts with: an explanation,
// the directory to search, a file name or wildcard mask, and the file picker
// over the matching files.

#include <string>

// The directory last accepted (ending in "\") and the mask last typed. They
// start empty, are offered again at every use and survive error recoveries
// for the rest of the run; they are never saved.
std::string& SearchPath();
std::string& FileMask();

// Asks for the search path (an empty one is refused with a message and the
// chooser starts again) and the mask ("" or "." lists "*.*"), then lists the
// plain files that match. Enter on a file sets BulletinFile() to the search
// path joined with the file's name and returns true. Esc in the list leaves
// BulletinFile() as it was and returns false: the operator cancelled the
// Generate command. Every window the chooser opens is removed again.
bool chooseBulletinText();
