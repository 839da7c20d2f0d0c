// The toolkit's pointer calls: presence, state, the events made of the driver's counts in
// the order they came, double clicks by the clock and the place, and ReadInput's turns
// between the keyboard and the mouse.
#include <gtest/gtest.h>

#include <string>

#include "lxsim/keyscript.h"
#include "platform/pointer.h"
#include "tests/support/palmtop.h"

using namespace vor;

namespace
{

class PointerTest : public testsupport::PalmtopTest
{
  protected:
    void Type(const char* script)
    {
        lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(script);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        machine->keyboard.ScriptEvents(parsed.events);
    }
    // Everything ReadInput delivers until the script is used up: "K1C0D", "P0 1,2", ...
    std::string ReadAll(int count)
    {
        std::string shown;
        for (int i = 0; i < count; ++i) {
            KeyCode key = 0;
            PointerEvent event;
            if (!shown.empty())
                shown += ' ';
            if (ReadInput(&key, &event) == INPUT_KEY) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "K%04X", key);
                shown += hex;
                continue;
            }
            const char kinds[] = "?PMRD";
            shown += kinds[event.kind];
            shown += std::to_string(event.button) + " " + std::to_string(event.x) + "," +
                     std::to_string(event.y) + " b" + std::to_string(event.buttons);
        }
        return shown;
    }
};

TEST_F(PointerTest, InitFindsTheMouseAndShowsItsPointer)
{
    EXPECT_EQ(PointerPresent(), 0) << "not before PointerInit";
    EXPECT_EQ(PointerInit(), 1);
    EXPECT_EQ(PointerPresent(), 1);
    EXPECT_TRUE(machine->mouse.shown());
    PointerState state;
    PointerGet(&state);
    EXPECT_EQ(state.present, 1);
    EXPECT_EQ(state.x, 320);
    EXPECT_EQ(state.y, 100);
    EXPECT_EQ(state.buttons, 0);
}

TEST_F(PointerTest, EventsComeInTheOrderOfTheScriptBetweenTheKeys)
{
    PointerInit();
    Type("Down Press@10,20 Move@11,21 Move@11,21 RightPress@12,22 Release@13,23 "
         "RightRelease@14,24 Enter");
    // The second Move to the same place is no move; the right press during the drag is
    // a press of its own, and the move after the left release would be the right's.
    EXPECT_EQ(ReadAll(7), "K5000 P0 10,20 b1 M0 11,21 b1 P1 12,22 b3 R0 13,23 b2 "
                          "R1 14,24 b0 K1C0D");
}

TEST_F(PointerTest, ADoubleClickIsASecondPressSoonAndNearTheFirst)
{
    PointerInit();
    Type("DoubleClick@100,50 Click@100,50 Click@100,50 Click@300,50 DoubleClick@300,50 "
         "Click@300,50");
    // Two Clicks are a second apart in the script's time: no double click; DoubleClick's
    // second press is one, and the press after it starts afresh.
    EXPECT_EQ(ReadAll(12), "P0 100,50 b1 R0 100,50 b0 D0 100,50 b1 R0 100,50 b0 "
                           "P0 100,50 b1 R0 100,50 b0 P0 100,50 b1 R0 100,50 b0 "
                           "P0 300,50 b1 R0 300,50 b0 P0 300,50 b1 R0 300,50 b0");
}

TEST_F(PointerTest, BothCountsInOnePollComeOutInTheOrderTheyHappened)
{
    PointerInit();
    lxsim::PointerEvent press{lxsim::PointerEvent::Kind::Press, lxsim::PointerEvent::Left, 5, 6};
    lxsim::PointerEvent release = press;
    release.kind = lxsim::PointerEvent::Kind::Release;
    release.x = 7;
    // Up and down again before the program asked: held now, so the release came first.
    machine->mouse.Apply(press);
    PointerEvent event;
    ASSERT_EQ(PointerNext(&event), 1);
    machine->mouse.Apply(release);
    machine->clock.Advance(18); // no double click
    press.x = 9;
    machine->mouse.Apply(press);
    ASSERT_EQ(PointerNext(&event), 1);
    EXPECT_EQ(event.kind, POINTER_RELEASE);
    EXPECT_EQ(event.x, 7);
    ASSERT_EQ(PointerNext(&event), 1);
    EXPECT_EQ(event.kind, POINTER_PRESS);
    EXPECT_EQ(event.x, 9);
    EXPECT_EQ(PointerNext(&event), 0);
}

} // namespace
