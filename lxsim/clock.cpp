// The emulated BIOS clock: virtual ticks for headless runs, the host's time in the window.
#include "lxsim/clock.h"

#include "seam/int1a.h"

namespace lxsim
{

uint32_t Clock::Ticks() const
{
    if (!hostTime_)
        return virtualTicks_;
    auto elapsed = std::chrono::steady_clock::now() - start_;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // 1193180 / 65536 ticks a second, as the timer chip divides.
    uint64_t ticks = (uint64_t)ms * 1193180 / 65536 / 1000;
    return (uint32_t)((virtualTicks_ + ticks) % kTicksPerDay);
}

void Clock::FollowHostTime()
{
    virtualTicks_ = Ticks();
    hostTime_ = true;
    start_ = std::chrono::steady_clock::now();
}

void Clock::Call(vor::Regs& regs)
{
    if (vor::RegsHigh(regs.ax) != vor::CLOCK_READ_TICKS)
        return; // the other clock functions are not used
    uint32_t ticks = Ticks();
    regs.cx = (uint16_t)(ticks >> 16);
    regs.dx = (uint16_t)(ticks & 0xFFFF);
    regs.ax = (uint16_t)(regs.ax & 0xFF00);
}

} // namespace lxsim
