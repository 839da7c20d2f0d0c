// A DOS path cut to the room of a line, keeping its end.
#include "ui/pathtail.h"

#include <stdio.h>
#include <string.h>

namespace vor
{

void PathTail(char* text, size_t room, const char* path)
{
    size_t length = strlen(path);
    if (length < room)
        snprintf(text, room, "%s", path);
    else
        snprintf(text, room, "...%s", path + length - (room - 4));
}

} // namespace vor
