// The keyboard buffer behind interrupt 16h: reads, tests, stores, script keys, and the
// classic functions' treatment of the palmtop's application keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "lxsim/keyboard.h"
#include "seam/dos.h"
#include "seam/int16.h"
#include "tests/support/palmtop.h"

namespace
{

vor::Regs Call(lxsim::Keyboard& keyboard, uint8_t function, uint16_t cx = 0)
{
    vor::Regs regs{};
    regs.ax = vor::RegsAx(function, 0);
    regs.cx = cx;
    keyboard.Call(regs);
    return regs;
}

uint16_t Read(lxsim::Keyboard& keyboard, uint8_t function)
{
    return Call(keyboard, function).ax;
}

// Test function: the waiting key, or nullopt when the zero flag says there is none.
std::optional<uint16_t> Probe(lxsim::Keyboard& keyboard, uint8_t function)
{
    vor::Regs regs = Call(keyboard, function);
    if (regs.flags & vor::FLAG_ZERO)
        return std::nullopt;
    return regs.ax;
}

TEST(Keyboard, ExtendedReadsDeliverApplicationKeysClassicReadsDropThem)
{
    const std::vector<uint16_t> keys = {0xA400, 0x1C0D, 0xD600, 0x8500, 0x011B};
    lxsim::Keyboard extended;
    extended.Script(keys);
    for (uint16_t key : keys)
        EXPECT_EQ(Read(extended, 0x10), key);

    // 8500h has a high byte of 85h: an application key. 8400h (Ctrl+PgUp on a PC) is not.
    lxsim::Keyboard classic;
    classic.Script({0xA400, 0x1C0D, 0xD600, 0x8500, 0x8400, 0x011B});
    EXPECT_EQ(Read(classic, 0x00), 0x1C0D);
    EXPECT_EQ(Read(classic, 0x00), 0x8400);
    EXPECT_EQ(Read(classic, 0x00), 0x011B);
    EXPECT_TRUE(classic.ScriptEmpty());

    // Dropped, not kept: an extended read after the classic test does not see A400h.
    lxsim::Keyboard mixed;
    mixed.Store(0xA400);
    mixed.Store(0x3920);
    EXPECT_EQ(Probe(mixed, 0x01), std::optional<uint16_t>(0x3920));
    EXPECT_EQ(Read(mixed, 0x10), 0x3920);
    EXPECT_EQ(mixed.Buffered(), 0u);
}

TEST(Keyboard, ApplicationKeyRule)
{
    EXPECT_TRUE(lxsim::IsApplicationKey(0xA400));
    EXPECT_TRUE(lxsim::IsApplicationKey(0x8500));
    EXPECT_TRUE(lxsim::IsApplicationKey(0xFF00));
    EXPECT_FALSE(lxsim::IsApplicationKey(0x8400));
    EXPECT_FALSE(lxsim::IsApplicationKey(0xA401));
    EXPECT_FALSE(lxsim::IsApplicationKey(0x4800));
}

TEST(Keyboard, TestLeavesTheKeyAndAnswersInTheZeroFlag)
{
    lxsim::Keyboard keyboard;
    vor::Regs regs{};
    regs.ax = vor::RegsAx(0x11, 0);
    regs.flags = 0;
    keyboard.Call(regs);
    EXPECT_TRUE(regs.flags & vor::FLAG_ZERO) << "empty buffer, no script";

    keyboard.Store(0x4800);
    regs.ax = vor::RegsAx(0x11, 0);
    regs.flags = vor::FLAG_ZERO | 0x0001; // other flag bits are left alone
    keyboard.Call(regs);
    EXPECT_EQ(regs.flags, 0x0001);
    EXPECT_EQ(regs.ax, 0x4800);
    EXPECT_EQ(Probe(keyboard, 0x11), std::optional<uint16_t>(0x4800)) << "still waiting";
    EXPECT_EQ(keyboard.Buffered(), 1u);
    EXPECT_EQ(Read(keyboard, 0x10), 0x4800);
    EXPECT_EQ(Probe(keyboard, 0x11), std::nullopt);

    // Classic test over a buffer of application keys only: none waiting, and they are gone.
    keyboard.Store(0xA400);
    keyboard.Store(0xB000);
    EXPECT_EQ(Probe(keyboard, 0x01), std::nullopt);
    EXPECT_EQ(keyboard.Buffered(), 0u);
}

TEST(Keyboard, ScriptKeysAreTypedOnlyIntoAnEmptyBuffer)
{
    lxsim::Keyboard keyboard;
    keyboard.Script({0x1E61, 0x3062});
    EXPECT_EQ(keyboard.Buffered(), 0u) << "nothing is typed before the program asks";
    keyboard.Store(0x011B);
    keyboard.Store(0x1C0D);

    // The test sees the stored key and types nothing while the buffer has keys.
    EXPECT_EQ(Probe(keyboard, 0x11), std::optional<uint16_t>(0x011B));
    EXPECT_EQ(keyboard.Buffered(), 2u);
    EXPECT_EQ(Read(keyboard, 0x10), 0x011B);
    EXPECT_EQ(Read(keyboard, 0x10), 0x1C0D);
    // Now empty: a test types exactly one script key, which the next read takes.
    EXPECT_EQ(Probe(keyboard, 0x11), std::optional<uint16_t>(0x1E61));
    EXPECT_EQ(keyboard.Buffered(), 1u);
    EXPECT_FALSE(keyboard.ScriptEmpty());
    // A key stored now queues behind the typed one and ahead of the rest of the script.
    keyboard.Store(0x4700);
    EXPECT_EQ(Read(keyboard, 0x10), 0x1E61);
    EXPECT_EQ(Read(keyboard, 0x10), 0x4700);
    EXPECT_EQ(Read(keyboard, 0x10), 0x3062);
    EXPECT_TRUE(keyboard.ScriptEmpty());
}

TEST(Keyboard, StoreFillsFifteenThenReportsFull)
{
    lxsim::Keyboard keyboard;
    for (int i = 0; i < lxsim::Keyboard::kBufferSize; ++i) {
        vor::Regs regs = Call(keyboard, 0x05, (uint16_t)(0x1E61 + i));
        EXPECT_EQ(vor::RegsLow(regs.ax), 0) << i;
    }
    vor::Regs regs = Call(keyboard, 0x05, 0x2D78);
    EXPECT_EQ(vor::RegsLow(regs.ax), 1);
    EXPECT_EQ(vor::RegsHigh(regs.ax), 0x05) << "AH is left as loaded";
    EXPECT_EQ(keyboard.Buffered(), 15u);
    for (int i = 0; i < lxsim::Keyboard::kBufferSize; ++i)
        EXPECT_EQ(Read(keyboard, 0x10), 0x1E61 + i);
    EXPECT_EQ(Probe(keyboard, 0x11), std::nullopt) << "the refused key was not kept";
}

TEST(Keyboard, ReadsCallTheHooksInOrder)
{
    lxsim::Keyboard keyboard;
    std::vector<std::string> events;
    keyboard.onWait = [&] { events.push_back("wait " + std::to_string(keyboard.Buffered())); };
    keyboard.onKey = [&](uint16_t key) { events.push_back("key " + std::to_string(key)); };
    int refills = 0;
    keyboard.onEmpty = [&] {
        events.push_back("empty");
        if (++refills == 2)
            keyboard.Script({0x0020});
    };
    keyboard.Store(0x000D);
    EXPECT_EQ(Read(keyboard, 0x00), 0x000D);
    EXPECT_EQ(Read(keyboard, 0x10), 0x0020);
    const std::vector<std::string> expected = {"wait 1", "key 13", "wait 0",
                                               "empty",  "empty",  "key 32"};
    EXPECT_EQ(events, expected);
    // A test never waits: no hooks.
    events.clear();
    EXPECT_EQ(Probe(keyboard, 0x11), std::nullopt);
    EXPECT_TRUE(events.empty());
}

using KeyboardDeathTest = testsupport::PalmtopTest;

TEST_F(KeyboardDeathTest, ReadWithNothingLeftEndsTheRunWithStatusThree)
{
    machine->keyboard.Script({0x1C0D});
    machine->onExit = [](int status) { std::fprintf(stderr, "onExit %d\n", status); };
    auto readTwice = [] {
        vor::Regs regs{};
        regs.ax = 0x1000;
        vor::Int16(regs);
        regs.ax = 0x1000;
        vor::Int16(regs);
    };
    EXPECT_EXIT(readTwice(), ::testing::ExitedWithCode(3),
                "lxsim: the program waits for a key and none is left\nonExit 3");
}

} // namespace
