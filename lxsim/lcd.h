// The palmtop's screen: a 640 x 200 one-bit framebuffer (1 = ink) and its mode.
#pragma once
#include <array>
#include <cstdint>

namespace lxsim
{

class Lcd
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 200;
    static constexpr int kRowBytes = kWidth / 8;

    bool graphicsMode = false;
    std::array<uint8_t, kRowBytes * kHeight>
        bits{}; // rows top first, most significant bit leftmost

    bool Get(int x, int y) const;     // false outside the screen
    void Set(int x, int y, bool ink); // ignored outside the screen
    void Clear();
};

} // namespace lxsim
