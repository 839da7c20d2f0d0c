// Seam: what a program tells whoever runs it about ending its run from outside: the keys a
// window's close button is to type (so that the program's own leave question comes instead
// of an end where it stands), and whether it holds work not yet saved. The launcher and the
// web page read them; on the palmtop itself nobody does.
#pragma once
#include <stdint.h>

namespace vor
{

/// The most keys a close may type; a longer list is cut here.
enum : int16_t { CLOSE_KEYS_MAX = 4 };

/// Keeps the first count (at most CLOSE_KEYS_MAX) of keys as what a close types; count 0 or
/// null keys: a close ends the run at once. The keys are copied.
void SetCloseKeys(const uint16_t* keys, int16_t count);
/// Copies the close keys into out (room for CLOSE_KEYS_MAX) and answers how many there are.
int16_t GetCloseKeys(uint16_t* out);
/// Keeps whether the program holds work not yet saved (nonzero: it does).
void SetUnsavedWork(int16_t unsaved);
/// 1 while the program says it holds unsaved work, else 0.
int16_t HoldsUnsavedWork();
/// No close keys and no unsaved work, as at load time.
void LeaveReset();

} // namespace vor
