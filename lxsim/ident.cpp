// Identification of the emulated palmtop: BX 'HP', CX the family, DH the 200LX's marker.
#include "lxsim/ident.h"

#include "seam/int15.h"

namespace lxsim
{

namespace
{
constexpr uint8_t kRevision = 0x01; // DL: the ROM revision; nothing relies on it
} // namespace

void Identify(int model, vor::Regs& regs)
{
    if (regs.ax != vor::IDENTIFY_CALL)
        return;
    switch (model) {
    case 95:
        regs.bx = vor::IDENTIFY_HP;
        regs.cx = vor::IDENTIFY_95LX;
        regs.dx = kRevision;
        break;
    case 100:
        regs.bx = vor::IDENTIFY_HP;
        regs.cx = vor::IDENTIFY_100LX_200LX;
        regs.dx = kRevision; // DH 0
        break;
    case 200:
        regs.bx = vor::IDENTIFY_HP;
        regs.cx = vor::IDENTIFY_100LX_200LX;
        regs.dx = (uint16_t)(0x0200 | kRevision);
        break;
    default:
        break; // a PC without the call
    }
}

} // namespace lxsim
