// The emulated BIOS clock (interrupt 1Ah, function 00h): ticks since midnight. Headless
// runs count virtual time, moved on by the key script's pointer events, so that a run
// is the same every time; the window runs on the host's time.
#pragma once
#include <chrono>
#include <cstdint>
#include "seam/regs.h"

namespace lxsim
{

class Clock
{
  public:
    static constexpr uint32_t kTicksPerDay = 0x1800B0; // what the BIOS counts to midnight

    void Call(vor::Regs& regs); // function 00h: CX:DX the ticks, AL 0 (no midnight passed)
    uint32_t Ticks() const;
    void Advance(uint32_t ticks) { virtualTicks_ = (virtualTicks_ + ticks) % kTicksPerDay; }
    // From now on the clock follows the host's time from the ticks it shows now.
    void FollowHostTime();

  private:
    uint32_t virtualTicks_ = 0;
    bool hostTime_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace lxsim
