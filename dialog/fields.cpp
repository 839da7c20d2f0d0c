// SplitFields: cuts a '|'-separated string in place into its pieces, keeping pointers to the
// first few; the message box reads its lines and its button fields this way.
#include <string.h>
#include "dialog/msgbox.h"

namespace vor
{

int16_t SplitFields(char** fields, char* string, int16_t max)
{
    if (!string || !*string)
        return 0;
    int16_t count = 0;
    char* piece = string;
    for (;;) {
        if (count < max)
            fields[count++] = piece;
        // Every separator is cut, also past the pieces kept, so none shows in the last one.
        char* bar = strchr(piece, '|');
        if (!bar)
            break;
        *bar = 0;
        piece = bar + 1;
    }
    return count;
}

} // namespace vor
