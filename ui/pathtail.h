// A DOS path cut to the room of a line: its end, which names the file, after "..." when the
// whole path is longer than the line holds.
#pragma once
#include <stddef.h>

namespace vor
{

/// Writes path into text, room bytes (room - 1 characters and the terminator): whole when it
/// fits, else "..." and the path's last room - 4 characters. room is at least 5.
void PathTail(char* text, size_t room, const char* path);

} // namespace vor
