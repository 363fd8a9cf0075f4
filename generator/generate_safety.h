#pragma once
// A guard the Generate command runs right before it writes: a display file
// must never be the bulletin text it is made from. A new display would
// replace the operator's text with the display; an added one would read its
// own rows back as text and grow until the disk is full.

#include "generator/display_files.h"

// Raises Failure(75) (path / file access error) when a display path of the
// variants to be written names the same file as BulletinFile(), whatever
// spelling leads there. Nothing is opened for writing.
void RefuseBulletinAsDisplay(DisplayVariants variants);
