// The emulated mouse driver (interrupt 33h): the pointer's place and buttons, the presses
// and releases counted since a program last asked, the show count and the ranges, in the
// 640 x 200 LCD's pixels. Fed by the key script, the window or a test through Apply.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include "lxsim/pointer_event.h"
#include "seam/regs.h"

namespace lxsim
{

class Mouse
{
  public:
    static constexpr int kButtons = 2;

    void Call(vor::Regs& regs); // functions 0, 1, 2, 3, 5, 6, 7 and 8
    void Apply(const PointerEvent& event);

    int x() const { return x_; }
    int y() const { return y_; }
    uint16_t buttons() const { return buttons_; }
    // The show count: the pointer is shown while it is 0 (the reset sets -1, hidden).
    int showCount() const { return showCount_; }
    bool shown() const { return showCount_ >= 0; }
    // The last event Apply took (a press of a held button and the like included).
    const PointerEvent& lastEvent() const { return last_; }
    // Called once a program asks after what Apply changed (the state, a press or a
    // release): it has seen the event, and its next idle is a new wait.
    std::function<void()> onSeen;
    // Called when the show count crosses between hidden and shown.
    std::function<void(bool shown)> onShow;

  private:
    struct Count {
        uint16_t count = 0;
        int x = 0, y = 0;
    };
    void Reset();
    void Seen();
    int x_ = 320, y_ = 100;
    uint16_t buttons_ = 0;
    int showCount_ = -1;
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
    std::array<Count, kButtons> presses_{}, releases_{};
    bool unseen_ = false;
    PointerEvent last_;
};

} // namespace lxsim
