// One thing the pointer did, in the LCD's pixels: a move, or a button going down or up
// at a place. Key scripts, the window and the page describe the pointer with these.
#pragma once

namespace lxsim
{

struct PointerEvent {
    enum class Kind { Move, Press, Release };
    enum Button { Left = 0, Right = 1 };
    Kind kind = Kind::Move;
    Button button = Left; // for Press and Release
    int x = 0, y = 0;
    // Comes at once after the event before it (the second click of a double click), so
    // the emulated clock does not move between them in a headless run.
    bool atOnce = false;
};

} // namespace lxsim
