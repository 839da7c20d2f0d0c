// The emulated graphics service (interrupt 5Fh) drawing on the Lcd: clip rectangle,
// points, lines with a line style, rectangles in three modes, rules, fill pattern, images,
// text in the ROM fonts, scrolling, and the mode switch.
#pragma once
#include <array>
#include <cstdint>
#include "lxsim/lcd.h"
#include "seam/regs.h"

namespace lxsim
{

class GraphicsService
{
  public:
    explicit GraphicsService(Lcd& lcd);

    void Call(vor::Regs& regs); // one service call; unknown functions do nothing

    // What the calls did, for statistics and benchmarks.
    uint64_t calls = 0;
    uint64_t pixelsWritten = 0; // every pixel a call stored, changed or not
    uint64_t scrolls = 0;
    std::array<uint64_t, 256> callsByFunction{};

    Lcd& lcd() { return lcd_; }

    // The segment that function 10h answers in DX with every font reference.
    static constexpr uint16_t kFontSegment = 0xF000;

  private:
    void SetMode(vor::Regs& regs, uint8_t mode);
    void ResetState();
    void SetClip(int x1, int y1, int x2, int y2);
    void Box(uint8_t mode, int x2, int y2);
    void Line(int x1, int y1, int x2, int y2, int stylePhase);
    void GetImage(int x1, int y1, int x2, int y2, uint8_t* buffer);
    void PutImage(uint8_t rule, int x, int y, const uint8_t* bitmap);
    void Text(int x, int y, const uint8_t* text);
    void Scroll(uint8_t direction, int x2, int y2, uint16_t distance, bool fillInk);

    bool ClipEmpty() const { return clipX1_ > clipX2_ || clipY1_ > clipY2_; }
    bool InClip(int x, int y) const
    {
        return x >= clipX1_ && x <= clipX2_ && y >= clipY1_ && y <= clipY2_;
    }
    // Stores one on-screen pixel: the value combined with the old pixel by the rule.
    void Store(int x, int y, bool value, int rule);
    // The pixels of screen byte index selected by mask take the bits of value by the rule,
    // as Store would one by one.
    void StoreByte(int index, uint8_t mask, uint8_t value, int rule);
    // Pixels from..to (on the screen, from <= to) of row y, those of them whose bit is set
    // in the screen-aligned byte drawn, as StoreByte stores them.
    void StoreSpan(int y, int from, int to, uint8_t drawn, uint8_t value, int rule);

    Lcd& lcd_;
    // Drawing state of the service itself (reset by every mode switch). The clip rectangle is
    // kept already intersected with the screen; x1 > x2 or y1 > y2 means nothing is drawn.
    int x_ = 0, y_ = 0;
    int clipX1_ = 0, clipY1_ = 0, clipX2_ = Lcd::kWidth - 1, clipY2_ = Lcd::kHeight - 1;
    int color_ = 1, rule_ = 0;
    uint16_t lineStyle_ = 0xFFFF;
    std::array<uint8_t, 8> pattern_{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint16_t font_ = 0x0A0B;
    friend class GraphicsServiceAccess;
};

} // namespace lxsim
