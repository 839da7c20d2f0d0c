// Saving a file's bytes safely in place: a new temporary beside the target, written whole,
// put on the disk, then renamed over it, so that a failed save leaves the old file whole.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace vor
{

/// Writes size bytes to the DOS path through a new temporary in the path's folder that takes
/// the target's place only once it is complete and on the disk (a read-only target is not
/// replaced). Answers BITMAP_SAVED or the step that failed (BITMAP_SAVE_REFUSED: no bytes or
/// a path naming a folder or an entry that does not open as a file; BITMAP_SAVE_NO_FILE,
/// BITMAP_SAVE_WRITE, BITMAP_SAVE_REPLACE); on a failure the target is as it was and no
/// temporary is left.
int16_t SafeSaveStep(const void* bytes, size_t size, const char* path);

} // namespace vor
