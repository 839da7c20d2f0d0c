// The function-key label bar: ten labelled boxes for F1..F10 across screen rows 190..199.
#pragma once

namespace vor
{

enum { FKEY_COUNT = 10, FKEY_BAR_TOP = 190, FKEY_BAR_BOTTOM = 199 };

typedef const char* FKeyLabels[FKEY_COUNT]; // element 0 for F1; null gives an empty box

void DrawKeyLabels(const char* const* labels);

} // namespace vor
