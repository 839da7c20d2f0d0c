// The emulated mouse driver behind interrupt 33h: the functions a DOS program uses to find
// the mouse, show its pointer, and read its place, buttons, presses and releases.
#include "lxsim/mouse.h"

#include <algorithm>

#include "seam/int33.h"

namespace lxsim
{

void Mouse::Reset()
{
    minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
    x_ = 320, y_ = 100; // the driver centres the pointer
    presses_ = {};
    releases_ = {};
    bool wasShown = shown();
    showCount_ = -1;
    if (wasShown && onShow)
        onShow(false);
}

void Mouse::Seen()
{
    if (!unseen_)
        return;
    unseen_ = false;
    if (onSeen)
        onSeen();
}

void Mouse::Apply(const PointerEvent& event)
{
    last_ = event;
    x_ = std::clamp(event.x, minX_, maxX_);
    y_ = std::clamp(event.y, minY_, maxY_);
    if (event.kind != PointerEvent::Kind::Move) {
        uint16_t bit = event.button == PointerEvent::Right ? vor::MOUSE_RIGHT : vor::MOUSE_LEFT;
        bool press = event.kind == PointerEvent::Kind::Press;
        Count& count = (press ? presses_ : releases_)[event.button];
        if ((buttons_ & bit) != (press ? 0 : bit))
            return; // a press of a button held, a release of one up: nothing happens
        buttons_ = press ? (uint16_t)(buttons_ | bit) : (uint16_t)(buttons_ & ~bit);
        ++count.count;
        count.x = x_;
        count.y = y_;
    }
    unseen_ = true;
}

void Mouse::Call(vor::Regs& regs)
{
    switch (regs.ax) {
    case vor::MOUSE_RESET:
        Reset();
        regs.ax = vor::MOUSE_PRESENT;
        regs.bx = kButtons;
        break;
    case vor::MOUSE_SHOW:
        if (showCount_ < 0 && ++showCount_ == 0 && onShow)
            onShow(true);
        break;
    case vor::MOUSE_HIDE:
        if (showCount_-- == 0 && onShow)
            onShow(false);
        break;
    case vor::MOUSE_GET_STATE:
        regs.bx = buttons_;
        regs.cx = (uint16_t)x_;
        regs.dx = (uint16_t)y_;
        Seen();
        break;
    case vor::MOUSE_PRESS_INFO:
    case vor::MOUSE_RELEASE_INFO: {
        if (regs.bx >= kButtons) {
            regs.ax = buttons_;
            regs.bx = 0;
            break; // a button the mouse does not have: never pressed
        }
        Count& count = (regs.ax == vor::MOUSE_PRESS_INFO ? presses_ : releases_)[regs.bx];
        regs.ax = buttons_;
        regs.bx = count.count;
        regs.cx = (uint16_t)count.x;
        regs.dx = (uint16_t)count.y;
        count.count = 0;
        if (regs.bx != 0)
            Seen();
        break;
    }
    case vor::MOUSE_SET_X_RANGE:
    case vor::MOUSE_SET_Y_RANGE: {
        int least = std::min((int16_t)regs.cx, (int16_t)regs.dx);
        int most = std::max((int16_t)regs.cx, (int16_t)regs.dx);
        if (regs.ax == vor::MOUSE_SET_X_RANGE) {
            minX_ = least, maxX_ = most;
            x_ = std::clamp(x_, minX_, maxX_);
        } else {
            minY_ = least, maxY_ = most;
            y_ = std::clamp(y_, minY_, maxY_);
        }
        break;
    }
    default:
        break; // the driver's other functions are not provided
    }
}

} // namespace lxsim
