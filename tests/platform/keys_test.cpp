// Queued key sequences in front of a fake keyboard, the keyboard functions chosen by the
// model, and the drawing state re-sent after every wait on the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <vector>

#include "platform/gfx.h"
#include "seam/int16.h"
#include "seam/int5f.h"
#include "platform/keys.h"
#include "platform/vor.h"
#include "tests/support/recorder.h"

using testsupport::CallRecorder;

namespace
{

// A keyboard whose buffer the test fills; logs the function of every call.
struct Keyboard {
    // Static, like Handle, so the handler needs no object. The contents therefore outlive a test,
    // and SetUp clears both.
    static inline std::deque<uint16_t> typed;
    static inline std::vector<uint8_t> functions;

    static void Handle(void*, vor::Regs& regs)
    {
        uint8_t function = vor::RegsHigh(regs.ax);
        functions.push_back(function);
        switch (function) {
        case 0x00:
        case 0x10:
            // The fake never blocks; an empty buffer answers 0 so a test sees the fault.
            regs.ax = typed.empty() ? 0 : typed.front();
            if (!typed.empty())
                typed.pop_front();
            break;
        case 0x01:
        case 0x11:
            if (typed.empty()) {
                regs.flags |= vor::FLAG_ZERO;
            } else {
                regs.flags &= (uint16_t)~vor::FLAG_ZERO;
                regs.ax = typed.front();
            }
            break;
        }
    }
};

class KeysTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Keyboard::typed.clear();
        Keyboard::functions.clear();
        vor::keyStack.top = -1;
        vor::HandheldModel = 0;
        vor::gfxState = {};
        vor::gfxDepth = 0;
        previousInt16 = vor::SetInt16({Keyboard::Handle, nullptr});
    }
    void TearDown() override
    {
        vor::SetInt16(previousInt16);
        vor::keyStack.top = -1;
        vor::HandheldModel = 0;
    }
    vor::InterruptBinding previousInt16 = {};
};

// Sequences behave as a stack. 41h comes from a, then b goes on top and gives 0Dh, and when b runs
// out the reading resumes in a at 42h.
TEST_F(KeysTest, NewerSequenceGoesInFrontOfTheRestOfAnOlderOne)
{
    const vor::KeyCode a[] = {0x0041, 0x0042, 0};
    const vor::KeyCode b[] = {0x000D, 0};
    Keyboard::typed = {0x011B};
    vor::QueueKeys(a);
    EXPECT_EQ(vor::ReadKey(), 0x0041);
    vor::QueueKeys(b);
    EXPECT_EQ(vor::ReadKey(), 0x000D);
    EXPECT_EQ(vor::ReadKey(), 0x0042);
    // The keyboard already held a key, so an empty log shows that queued keys are delivered before
    // it is asked at all.
    EXPECT_TRUE(Keyboard::functions.empty());
    EXPECT_EQ(vor::ReadKey(), 0x011B); // the full code, as the keyboard gave it
    EXPECT_EQ(vor::keyStack.top, -1);
    EXPECT_EQ(a[0], 0x0041); // reading never writes into a sequence
    EXPECT_EQ(b[1], 0);
}

TEST_F(KeysTest, EmptySequenceDeliversNothing)
{
    const vor::KeyCode home[] = {vor::KEY_HOME, 0};
    const vor::KeyCode nothing[] = {0};
    Keyboard::typed = {0x1C0D};
    vor::QueueKeys(home);
    // An empty sequence on top of an unread one must not hide it: the next read passes over it to
    // Home.
    vor::QueueKeys(nothing);
    EXPECT_EQ(vor::ReadKey(), vor::KEY_HOME);
    // By now Home has been read too, so every queued entry is exhausted and the read has to go on
    // to the keyboard.
    vor::QueueKeys(nothing);
    EXPECT_EQ(vor::ReadKey(), 0x1C0D);
}

TEST_F(KeysTest, KeyReadyConsumesNothingAndSkipsExhaustedEntries)
{
    const vor::KeyCode home[] = {vor::KEY_HOME, 0};
    const vor::KeyCode nothing[] = {0};
    vor::QueueKeys(home);
    vor::QueueKeys(nothing);
    EXPECT_EQ(vor::KeyReady(), 1); // {0} on top is skipped, Home below counts
    EXPECT_EQ(vor::KeyReady(), 1);
    EXPECT_TRUE(Keyboard::functions.empty());
    EXPECT_EQ(vor::keyStack.top, 1);

    EXPECT_EQ(vor::ReadKey(), vor::KEY_HOME);
    EXPECT_EQ(vor::keyStack.top, -1); // {0} met on the way, Home's gone with its last key
    EXPECT_EQ(vor::KeyReady(), 0);
    EXPECT_EQ(Keyboard::functions, (std::vector<uint8_t>{0x01}));

    Keyboard::typed = {0x3920};
    EXPECT_EQ(vor::KeyReady(), 1);
    EXPECT_EQ(Keyboard::typed.size(), 1u); // the test leaves the key in the buffer
    EXPECT_EQ(vor::ReadKey(), 0x3920);
    EXPECT_EQ(vor::keyStack.top, -1);
}

// The stack holds only sequences with keys still to read: one that queues a single key for
// every key it reads runs for ever, and a longer sequence keeps its place until its last key.
TEST_F(KeysTest, ASequenceLeavesTheStackWithItsLastKey)
{
    static const vor::KeyCode one[] = {0x0041, 0};
    for (int i = 0; i < 3 * vor::KEY_STACK_SIZE; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(vor::keyStack.top, -1); // else the queue would fill and end the test program
        vor::QueueKeys(one);
        EXPECT_EQ(vor::ReadKey(), 0x0041);
    }
    EXPECT_TRUE(Keyboard::functions.empty());

    static const vor::KeyCode two[] = {0x0042, 0x0043, 0};
    vor::QueueKeys(two);
    EXPECT_EQ(vor::ReadKey(), 0x0042);
    EXPECT_EQ(vor::keyStack.top, 0) << "one key of it unread";
    vor::QueueKeys(one);
    EXPECT_EQ(vor::ReadKey(), 0x0041);
    EXPECT_EQ(vor::keyStack.top, 0);
    EXPECT_EQ(vor::ReadKey(), 0x0043);
    EXPECT_EQ(vor::keyStack.top, -1);
}

TEST_F(KeysTest, MissingKeyboardServiceMeansNoKeyWaiting)
{
    vor::SetInt16({});
    EXPECT_EQ(vor::KeyReady(), 0);
}

TEST_F(KeysTest, ModelChoosesClassicOrExtendedFunctions)
{
    struct Case {
        int16_t model;
        uint8_t read, test;
    };
    // Model 0 uses the classic pair; 95, 100 and 200 use the extended pair.
    const Case cases[] = {{0, 0x00, 0x01}, {95, 0x10, 0x11}, {100, 0x10, 0x11}, {200, 0x10, 0x11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        vor::HandheldModel = c.model;
        Keyboard::functions.clear();
        Keyboard::typed = {0xA400};
        vor::KeyReady();
        EXPECT_EQ(vor::ReadKey(), 0xA400);
        // The log is cleared for each case, so it holds the KeyReady call followed by the ReadKey
        // call.
        EXPECT_EQ(Keyboard::functions, (std::vector<uint8_t>{c.test, c.read}));
    }
}

TEST_F(KeysTest, StateIsResentAfterAKeyboardReadOnly)
{
    CallRecorder recorder;
    vor::GfxSetColor(vor::GFX_BACKGROUND);
    vor::GfxSetRule(vor::GFX_XOR);
    vor::GfxMoveTo(33, 44);
    const vor::KeyCode queued[] = {0x0020, 0};
    vor::QueueKeys(queued);
    Keyboard::typed = {0x1C0D};

    // Drops the calls made by the three setters above, so that whatever is recorded from here on
    // comes from ReadKey.
    recorder.Clear();
    EXPECT_EQ(vor::ReadKey(), 0x0020);
    // A queued key involves no wait on the keyboard, so nothing is sent.
    EXPECT_TRUE(recorder.calls().empty());

    EXPECT_EQ(vor::ReadKey(), 0x1C0D);
    // Fatal on mismatch because the checks below index into the calls: entry 0 is 08h with the
    // position, entry 4 is 09h with the colour and entry 6 is 0Ah with the rule.
    ASSERT_EQ(recorder.Functions(),
              (std::vector<uint8_t>{0x08, 0x10, 0x11, 0x0B, 0x09, 0x01, 0x0A}));
    EXPECT_EQ(recorder.calls()[0].cx, 33);
    EXPECT_EQ(recorder.calls()[0].dx, 44);
    EXPECT_EQ(recorder.calls()[4].al, vor::GFX_BACKGROUND);
    EXPECT_EQ(recorder.calls()[6].al, vor::GFX_XOR);
}

// A service that is present and reports any mode switch on the error stream.
void LoudDisplay(void*, vor::Regs& regs)
{
    if (vor::RegsHigh(regs.ax) == 0x10 && regs.cx == vor::FONT_DEFAULT)
        regs.ax = 8;
    if (vor::RegsHigh(regs.ax) == 0x00)
        std::fprintf(stderr, "mode switch\n");
}

using KeysDeathTest = KeysTest;

TEST_F(KeysDeathTest, EleventhSequenceEndsSilentlyWithStatus255)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const vor::KeyCode key[] = {0x0041, 0};
    for (int i = 0; i < vor::KEY_STACK_SIZE; ++i)
        vor::QueueKeys(key);
    EXPECT_EQ(vor::keyStack.top, vor::KEY_STACK_SIZE - 1);
    EXPECT_EXIT(
        {
            vor::SetInt5F({LoudDisplay, nullptr});
            vor::QueueKeys(key);
        },
        ::testing::ExitedWithCode(255), ::testing::Eq(std::string()));
}

} // namespace
