// The window's keyboard: a physical key (SDL scancode) with its modifiers turned into the
// BIOS key code a US PC keyboard gives, with the palmtop's cut, copy and paste on
// Ctrl+X, Ctrl+C and Ctrl+V.
#pragma once
#include <SDL.h>
#include <cstdint>

namespace host
{

// 0 when the key gives no BIOS code (a bare modifier, an unmapped key).
uint16_t BiosKeyFor(SDL_Scancode scancode, uint16_t modifiers);

} // namespace host
