// Seam: the graphics service on software interrupt 5Fh.
// Function in AH, value in AL, operands in CX, DX, SI, DI, BP and ES:DI; answers in AX and DX.
// With no handler installed the call changes nothing, as on a PC without the service.
#pragma once
#include "seam/regs.h"

namespace vor
{

/// The service's functions, in AH (operands as each value's note says).
enum : uint8_t {
    GFX_FN_SET_MODE = 0x00,         ///< AL the mode: 06h graphics, 03h text
    GFX_FN_SET_FILL_PATTERN = 0x01, ///< ES:DI eight pattern bytes
    GFX_FN_SET_CLIP = 0x04,         ///< CX, DX to SI, DI
    GFX_FN_BOX = 0x05,              ///< from the pen to CX, DX; AL outline, solid or pattern
    GFX_FN_LINE = 0x06,             ///< from the pen to CX, DX
    GFX_FN_POINT = 0x07,            ///< at CX, DX
    GFX_FN_MOVE_TO = 0x08,          ///< the pen to CX, DX
    GFX_FN_SET_COLOR = 0x09,        ///< AL
    GFX_FN_SET_RULE = 0x0A,         ///< AL
    GFX_FN_SET_LINE_STYLE = 0x0B,   ///< CX
    GFX_FN_GET_IMAGE = 0x0D,        ///< CX, DX to SI, BP into ES:DI
    GFX_FN_PUT_IMAGE = 0x0E,        ///< ES:DI at CX, DX with the rule in AL
    GFX_FN_TEXT = 0x0F,             ///< ES:DI at CX, DX
    GFX_FN_GET_FONT = 0x10,         ///< CX the font id; answers its reference in DX:AX
    GFX_FN_SELECT_FONT = 0x11,      ///< ES:DI the reference 10h answered
    GFX_FN_SCROLL = 0x12,           ///< the pen to CX, DX; AL direction, DI distance, SI fill
};

/// Issues a graphics service call with regs; without an installed handler nothing changes,
/// as on a PC without the service.
void Int5F(Regs& regs);
/// Installs binding (empty: none) and answers the one installed before.
InterruptBinding SetInt5F(InterruptBinding binding);

} // namespace vor
