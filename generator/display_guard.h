#pragma once
// Paths a generation must refuse before it opens anything for writing.
//
// A display file must never be the bulletin text it is made from: a new
// display would replace the operator's text with the display, an added one
// would read its own rows back as text. Nor may two display variants of one
// generation name the same file: a new display would keep only the variant
// put in place last, an added one would interleave the variants' bytes.
// Nor may a display be written over a file the program itself reads: a
// settings file, a style file. Devices and pipes (/dev/null for an unwanted
// variant) are written in place and are refused here only as the bulletin
// text itself.

#include <string>
#include <vector>

class FolderScans;

// Raises Failure(75) (path / file access error) when one of the host paths
// in `displayPaths` names the file `bulletinPath` names (of any kind: a
// FIFO too), the same regular file as one of `keptPaths` (the settings
// files, the style files of the list and the one in use: a display written
// over PLACARDO.CFG would become the settings), or the same regular or not
// yet existing file as another of them, whatever spelling (links, "." and
// "..") leads there. Nothing is opened, so it is called before the bulletin
// text is. (A display path naming a terminal is refused by the file writer,
// with the same failure.) What the paths name is taken from `scans`, so
// that a path already looked at is not looked at again.
void RefuseUnsafeDisplayPaths(const std::string& bulletinPath, const std::vector<std::string>& displayPaths,
                              const std::vector<std::string>& keptPaths, FolderScans& scans);

// Whether two host paths of display files lead to one regular or not yet
// existing file, as RefuseUnsafeDisplayPaths judges it: for a caller that
// refuses such paths before anything else (a command line's usage error).
bool DisplayPathsNameOneFile(const std::string& one, const std::string& other, FolderScans& scans);
