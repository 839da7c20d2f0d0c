// Identification of the emulated palmtop: BX 'HP', CX the family, DH the 200LX's marker.
#include "lxsim/ident.h"

namespace lxsim
{

namespace
{
constexpr uint16_t kIdentifyCall = 0x4DD4;
constexpr uint16_t kHewlettPackard = 0x4850; // 'HP'
constexpr uint8_t kRevision = 0x01;          // DL: the ROM revision; nothing relies on it
} // namespace

void Identify(int model, vor::Regs& regs)
{
    if (regs.ax != kIdentifyCall)
        return;
    switch (model) {
    case 95:
        regs.bx = kHewlettPackard;
        regs.cx = 0x0101;
        regs.dx = kRevision;
        break;
    case 100:
        regs.bx = kHewlettPackard;
        regs.cx = 0x0102;
        regs.dx = kRevision; // DH 0
        break;
    case 200:
        regs.bx = kHewlettPackard;
        regs.cx = 0x0102;
        regs.dx = (uint16_t)(0x0200 | kRevision);
        break;
    default:
        break; // a PC without the call
    }
}

} // namespace lxsim
