// A message box far wider than the screen: its window's background is more than a 16-bit
// size can hold. The saved background must still fit what is captured (the capture is
// clamped to the screen), and the screen and the heap must be as they were afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog/msgbox.h"
#include "lxsim/heap.h"
#include "platform/vor.h"
#include "tests/support/palmtop.h"

namespace reliability
{
namespace
{

class WideWindow : public testsupport::PalmtopTest
{
};

TEST_F(WideWindow, MessageBoxWiderThanSixteenBitSizesRestoresTheScreen)
{
    ASSERT_TRUE(vor::VorInit(1));
    for (size_t i = 0; i < lcd().bits.size(); ++i)
        lcd().bits[i] = (uint8_t)(i * 13 + 5);
    const lxsim::Lcd before = lcd();
    const size_t heldBefore = lxsim::Heap().inUse;

    struct Case {
        const char* name;
        std::string title;
        std::string text;
        bool input;
    };
    // 1,023 characters of one line (the text buffer's limit) with an input line make a
    // window of 10,290 pixels; with ten lines even its part from the left edge to the
    // screen's right passes 64 KB; a title of 3,400 or 3,990 characters makes a width past
    // int16, whose corners wrap past each other.
    const Case cases[] = {
        {"long line with input", "T", std::string(1023, 'w'), true},
        {"long line among ten", "T", std::string(1000, 'w') + "|a|b|c|d|e|f|g|h|i", false},
        {"long title", std::string(3400, 'T'), "x|y", false},
        {"wrapping title", std::string(3990, 'T'), "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->keyboard.Script({0x011B, 0x011B, 0x4400});
        char input[4096];
        std::memset(input, 0x5A, sizeof input);
        int16_t answer =
            vor::MessageBox(c.title.c_str(), "%s", c.input ? input : nullptr, "ok", c.text.c_str());
        EXPECT_TRUE(answer == vor::DR_CANCEL || answer == vor::DR_OK || answer == 0) << answer;
        EXPECT_TRUE(before.bits == lcd().bits) << "the screen under the box was not restored";
        EXPECT_EQ(lxsim::Heap().inUse, heldBefore) << "the box kept a block";
        EXPECT_TRUE(lcd().graphicsMode);
    }
}

} // namespace
} // namespace reliability
