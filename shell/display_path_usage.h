#pragma once
// The display paths of one `generate` command line checked before anything
// is opened: two of them naming one file is a usage error, not a failure.

#include <string>

#include "generator/display_files.h"
#include "generator/display_variants.h"

class FolderScans;

// Throws UsageError ("the ANSI and MONO paths name one file, 'B.ANS'")
// when two of
// the paths of the variants that go to a file lead to one file, however
// spelt; `folder` is where they are taken from, as the generation takes
// them, and `shown` how the message names them (as the user typed them).
// The looks go to `scans`.
void RefuseDisplayPathsNamingOneFile(const DisplayPaths& paths, const DisplayPaths& shown,
                                     DisplayVariants variants, const std::string& folder, FolderScans& scans);
