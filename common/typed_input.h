// Input typed on the host (a window's keys and pointer, a page's) handed to the emulated
// palmtop in the order it came, as fast as the program takes it.
#pragma once
#include <deque>

#include "lxsim/keyscript.h"
#include "lxsim/machine.h"

namespace common
{

// Keys go to the keyboard's buffer while it has room; the mouse gets one press, release or
// drag step a wait, after the keys typed before it, so that the program sees each (the moves
// of a pointer with no button held go on at once: they only place it). What the palmtop has
// not taken stays at the front of typed.
void FeedTyped(std::deque<lxsim::ScriptEvent>& typed, lxsim::Machine& machine);

} // namespace common
