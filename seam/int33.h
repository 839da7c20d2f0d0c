// Seam: the DOS mouse interface, software interrupt 33h, in the 640 x 200 screen's pixels.
// Function in AX; answers in AX, BX, CX and DX. Without an installed handler nothing
// changes, so a reset answers AX = 0: no mouse, as on a palmtop without a mouse driver.
#pragma once
#include "seam/regs.h"

namespace vor
{

/// The interface's functions, in AX (operands and answers as each value's note says).
enum : uint16_t {
    MOUSE_RESET = 0x0000,        ///< AX FFFFh and BX the button count when a mouse is there
    MOUSE_SHOW = 0x0001,         ///< the pointer's show count up; shown at 0
    MOUSE_HIDE = 0x0002,         ///< the show count down (the reset leaves it at -1)
    MOUSE_GET_STATE = 0x0003,    ///< BX the buttons held (MOUSE_LEFT, MOUSE_RIGHT), CX x, DX y
    MOUSE_PRESS_INFO = 0x0005,   ///< BX a button (0 left, 1 right): AX the buttons held, BX
                                 ///< its presses since the last ask, CX, DX where the last was
    MOUSE_RELEASE_INFO = 0x0006, ///< as MOUSE_PRESS_INFO, for the releases
    MOUSE_SET_X_RANGE = 0x0007,  ///< CX the least x, DX the greatest
    MOUSE_SET_Y_RANGE = 0x0008,  ///< CX the least y, DX the greatest
};

/// The buttons' bits in MOUSE_GET_STATE's BX and the info functions' AX.
enum : uint16_t { MOUSE_LEFT = 0x0001, MOUSE_RIGHT = 0x0002 };

/// The answer of MOUSE_RESET in AX when a mouse driver is there.
enum : uint16_t { MOUSE_PRESENT = 0xFFFF };

/// Issues a mouse call with regs; without an installed handler nothing changes.
void Int33(Regs& regs);
/// Installs binding (empty: none, no mouse) and answers the one installed before.
InterruptBinding SetInt33(InterruptBinding binding);

} // namespace vor
