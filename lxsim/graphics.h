// The emulated graphics service (interrupt 5Fh) drawing on the Lcd: clip rectangle,
// points, lines with a line style, rectangles in three modes, rules, fill pattern, images,
// text in the ROM fonts, scrolling, and the mode switch.
#pragma once
#include <array>
#include <cstdint>
#include "lxsim/lcd.h"
#include "platform/regs.h"

namespace lxsim {

class GraphicsService {
public:
    explicit GraphicsService(Lcd& lcd);

    void Call(vor::Regs& regs); // one service call; unknown functions do nothing

    // What the calls did, for statistics and benchmarks.
    uint64_t calls = 0;
    uint64_t pixelsWritten = 0; // every pixel a call stored, changed or not
    uint64_t scrolls = 0;
    std::array<uint64_t, 256> callsByFunction{};

    Lcd& lcd() { return lcd_; }

private:
    Lcd& lcd_;
    // Drawing state of the service itself (reset by every mode switch).
    int x_ = 0, y_ = 0;
    int clipX1_ = 0, clipY1_ = 0, clipX2_ = Lcd::kWidth - 1, clipY2_ = Lcd::kHeight - 1;
    int color_ = 1, rule_ = 0;
    uint16_t lineStyle_ = 0xFFFF;
    std::array<uint8_t, 8> pattern_{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t font_ = 0x0A0B;
    friend class GraphicsServiceAccess;
};

} // namespace lxsim
