// The emulated mouse (interrupt 33h), the key script's pointer words and their refusals,
// and how the script's pointer events reach a program that polls and one that only reads
// keys.
#include <gtest/gtest.h>

#include "lxsim/keyscript.h"
#include "lxsim/mouse.h"
#include "seam/int16.h"
#include "seam/int2f.h"
#include "seam/int33.h"
#include "tests/support/palmtop.h"

namespace
{

using Kind = lxsim::PointerEvent::Kind;

// Issues one interrupt 33h call from cleared registers and returns them as the call left them. The
// answer comes back in the registers that carried the arguments, so a value found unchanged can
// mean that the call wrote nothing, which the test without a mouse relies on.
vor::Regs Mouse(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    vor::Regs regs{};
    regs.ax = function;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    vor::Int33(regs);
    return regs;
}

// Builds one event to hand straight to the mouse, past the script parser. The place is taken
// unchecked, and fields not named here, such as atOnce, keep what the type gives them.
lxsim::PointerEvent At(Kind kind, int x, int y,
                       lxsim::PointerEvent::Button button = lxsim::PointerEvent::Left)
{
    lxsim::PointerEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

// What a word becomes: kind letter (P press, R release, M move), button (l, r), place,
// and * for an event that comes at once after the one before.
std::string Shown(const std::vector<lxsim::ScriptEvent>& events)
{
    // Events are parted by single spaces, so the text shows their order and number as well as
    // their contents.
    std::string shown;
    for (const lxsim::ScriptEvent& e : events) {
        if (!shown.empty())
            shown += ' ';
        if (!e.isPointer) {
            char hex[8];
            // Leading zeros keep a key at four digits, as in 0340. Hex digits never include P, R
            // or M, so a key cannot be taken for a pointer event in this text.
            std::snprintf(hex, sizeof hex, "%04X", e.key);
            shown += hex;
            continue;
        }
        const lxsim::PointerEvent& p = e.pointer;
        shown += p.kind == Kind::Press ? 'P' : p.kind == Kind::Release ? 'R' : 'M';
        // A move gets a button letter too: whatever is not the right button shows as l, hence
        // Ml3,4 in the table below.
        shown += p.button == lxsim::PointerEvent::Right ? 'r' : 'l';
        shown += std::to_string(p.x) + "," + std::to_string(p.y) + (p.atOnce ? "*" : "");
    }
    return shown;
}

TEST(PointerWords, EachWordBecomesItsEventsInOrderWithTheKeys)
{
    // The places include both corners of the screen, 0,0 and 639,199, and one word is in lower
    // case to show that case does not matter there. Only the follow-up events of one word carry
    // the star: Press, Move and Release written as three words have none.
    const std::pair<const char*, const char*> cases[] = {
        {"Click@10,20", "Pl10,20 Rl10,20*"},
        {"doubleclick@639,199", "Pl639,199 Rl639,199* Pl639,199* Rl639,199*"},
        {"RightClick@0,0", "Pr0,0 Rr0,0*"},
        {"Press@1,2 Move@3,4 Release@5,6", "Pl1,2 Ml3,4 Rl5,6"},
        {"RightPress@7,8 RightRelease@9,10", "Pr7,8 Rr9,10"},
        {"Down Click@1,1 Enter", "5000 Pl1,1 Rl1,1* 1C0D"},
        {"@", "0340"}, // the character @ is still a key
    };
    for (const auto& [script, expected] : cases) {
        lxsim::KeyScriptResult result = lxsim::ParseKeyScript(script);
        // A refused script ends the test here, since its events would have nothing to say about
        // the parser's output.
        ASSERT_TRUE(result.ok) << script << ": " << result.error;
        EXPECT_EQ(Shown(result.events), expected) << script;
        // Whether a pointer event is expected is read from the expected text itself: "0340" has no
        // kind letter, so hasPointer must be false although the word is @.
        bool pointer = std::string(expected).find_first_of("PRM") != std::string::npos;
        EXPECT_EQ(result.hasPointer, pointer) << script;
    }
    // The keys alone stay as before, without the pointer's events.
    EXPECT_EQ(lxsim::ParseKeyScript("Down Click@1,1 Enter").keys,
              (std::vector<uint16_t>{0x5000, 0x1C0D}));
}

TEST(PointerWords, BadWordsAreRefusedNamingTheToken)
{
    // 640 and 200 are the first values past the right and bottom edges. In "Move@ 1,2" the space
    // ends the token, so the place after it is not joined to the word and the error names "Move@"
    // alone.
    const std::pair<const char*, const char*> cases[] = {
        {"Down Clik@1,1", "unknown pointer word \"Clik@1,1\""},
        {"Click@640,0", "\"Click@640,0\" needs a place X,Y on the screen"},
        {"Click@0,200", "\"Click@0,200\" needs a place"},
        {"Click@-1,0", "\"Click@-1,0\" needs a place"},
        {"Click@", "\"Click@\" needs a place"},
        {"Click@1", "\"Click@1\" needs a place"},
        {"Click@1,2,3", "\"Click@1,2,3\" needs a place"},
        {"Click@0x10,1", "\"Click@0x10,1\" needs a place"},
        {"Move@ 1,2", "\"Move@\" needs a place"},
        {"@1,2", "unknown pointer word \"@1,2\""},
    };
    for (const auto& [script, wanted] : cases) {
        lxsim::KeyScriptResult result = lxsim::ParseKeyScript(script);
        EXPECT_FALSE(result.ok) << script;
        // Refusal is all or nothing: even the good key Down before the bad word Clik@1,1 leaves no
        // event and no key behind.
        EXPECT_TRUE(result.events.empty() && result.keys.empty()) << script;
        // Only a part of the message is looked for, so wording around it may change, but the
        // quoted token and its reason must stay.
        EXPECT_NE(result.error.find(wanted), std::string::npos) << script << ": " << result.error;
        EXPECT_NE(result.error.find("(token "), std::string::npos) << result.error;
    }
}

using MouseTest = testsupport::PalmtopTest;

TEST_F(MouseTest, ResetFindsTwoButtonsAndCentresTheHiddenPointer)
{
    vor::Regs reset = Mouse(vor::MOUSE_RESET);
    EXPECT_EQ(reset.ax, vor::MOUSE_PRESENT);
    EXPECT_EQ(reset.bx, 2);
    vor::Regs state = Mouse(vor::MOUSE_GET_STATE);
    EXPECT_EQ(state.bx, 0);
    // The centre is half of 640 by 200, so 320,100.
    EXPECT_EQ(state.cx, 320);
    EXPECT_EQ(state.dx, 100);
    EXPECT_FALSE(machine->mouse.shown());
    Mouse(vor::MOUSE_SHOW);
    EXPECT_TRUE(machine->mouse.shown());
    Mouse(vor::MOUSE_SHOW); // the count stops at 0: a second show does not need two hides
    Mouse(vor::MOUSE_HIDE);
    EXPECT_FALSE(machine->mouse.shown());
    // From one hide below 0 this second hide brings the count to -2. One show makes it -1, still
    // hidden, and the next brings it to 0, where the pointer is visible.
    Mouse(vor::MOUSE_HIDE);
    Mouse(vor::MOUSE_SHOW);
    EXPECT_FALSE(machine->mouse.shown()) << "two hides need two shows";
    Mouse(vor::MOUSE_SHOW);
    EXPECT_TRUE(machine->mouse.shown());
}

TEST_F(MouseTest, WithoutAMouseResetAnswersZeroAndNothingChanges)
{
    lxsim::MachineConfig config;
    config.driveC = driveDir;
    config.mouse = false;
    // The old machine must go first: make_unique alone would build the new one while the old still
    // existed, and the old one would end after it.
    machine.reset();
    machine = std::make_unique<lxsim::Machine>(config);
    EXPECT_EQ(Mouse(vor::MOUSE_RESET).ax, 0);
    // The arguments are marks: a mouse that answered would put its button state, 0 with nothing
    // held, over the 7.
    vor::Regs state = Mouse(vor::MOUSE_GET_STATE, 7, 8, 9);
    EXPECT_EQ(state.ax, vor::MOUSE_GET_STATE);
    EXPECT_EQ(state.bx, 7);
}

TEST_F(MouseTest, PressesAndReleasesAreCountedWithTheirPlacesUntilAsked)
{
    Mouse(vor::MOUSE_RESET);
    lxsim::Mouse& mouse = machine->mouse;
    mouse.Apply(At(Kind::Press, 10, 20));
    mouse.Apply(At(Kind::Press, 11, 21)); // held already: no second press
    mouse.Apply(At(Kind::Move, 30, 40));
    EXPECT_EQ(Mouse(vor::MOUSE_GET_STATE).bx, vor::MOUSE_LEFT);
    mouse.Apply(At(Kind::Release, 50, 60));
    mouse.Apply(At(Kind::Press, 70, 80, lxsim::PointerEvent::Right));

    // BX selects the button on the way in, 0 for left and 1 for right, and holds the count on the
    // way out. The count of 1 at 10,20 shows that the repeated press at 11,21 changed neither
    // number nor place.
    vor::Regs press = Mouse(vor::MOUSE_PRESS_INFO, 0);
    EXPECT_EQ(press.ax, vor::MOUSE_RIGHT) << "the buttons held now";
    EXPECT_EQ(press.bx, 1);
    EXPECT_EQ(press.cx, 10);
    EXPECT_EQ(press.dx, 20);
    EXPECT_EQ(Mouse(vor::MOUSE_PRESS_INFO, 0).bx, 0) << "counted since the last ask";
    vor::Regs release = Mouse(vor::MOUSE_RELEASE_INFO, 0);
    EXPECT_EQ(release.bx, 1);
    EXPECT_EQ(release.cx, 50);
    EXPECT_EQ(release.dx, 60);
    vor::Regs right = Mouse(vor::MOUSE_PRESS_INFO, 1);
    EXPECT_EQ(right.bx, 1);
    EXPECT_EQ(right.cx, 70);
    EXPECT_EQ(Mouse(vor::MOUSE_RELEASE_INFO, 1).bx, 0);
    EXPECT_EQ(Mouse(vor::MOUSE_PRESS_INFO, 2).bx, 0) << "a third button is never pressed";
}

TEST_F(MouseTest, RangesHoldThePointerAndTheResetFreesIt)
{
    // The reset puts the pointer at 320,100, outside both ranges set next, so each range has to
    // pull it in: 320 to 100 and 100 to 50.
    Mouse(vor::MOUSE_RESET);
    Mouse(vor::MOUSE_SET_X_RANGE, 0, 100, 20); // given either way round
    Mouse(vor::MOUSE_SET_Y_RANGE, 0, 10, 50);
    vor::Regs state = Mouse(vor::MOUSE_GET_STATE);
    EXPECT_EQ(state.cx, 100) << "the pointer is moved into the new range";
    EXPECT_EQ(state.dx, 50);
    // Both ends of a range are tried at once: 5 is raised to the low end 20, and 199 is lowered to
    // the high end 50.
    machine->mouse.Apply(At(Kind::Move, 5, 199));
    state = Mouse(vor::MOUSE_GET_STATE);
    EXPECT_EQ(state.cx, 20);
    EXPECT_EQ(state.dx, 50);
    Mouse(vor::MOUSE_RESET);
    machine->mouse.Apply(At(Kind::Move, 639, 199));
    state = Mouse(vor::MOUSE_GET_STATE);
    EXPECT_EQ(state.cx, 639);
    EXPECT_EQ(state.dx, 199);
}

// Tests for a key without taking it, so a later read still gets it. The zero flag set means that
// none is waiting.
bool KeyWaiting()
{
    vor::Regs regs{};
    regs.ax = vor::RegsAx(vor::KEYBOARD_TEST_EXTENDED, 0);
    vor::Int16(regs);
    return (regs.flags & vor::FLAG_ZERO) == 0;
}

// Stands for a polling program giving up its time; these calls are what move the script on when no
// key is read.
void IdleCall()
{
    vor::Regs regs{};
    regs.ax = vor::MULTIPLEX_IDLE;
    vor::Int2F(regs);
    EXPECT_EQ(regs.ax, vor::MULTIPLEX_IDLE_TAKEN);
}

TEST_F(MouseTest, APollingProgramGetsEachScriptEventAtItsIdleAfterOneWait)
{
    Mouse(vor::MOUSE_RESET);
    int waits = 0;
    // Counts announced waits, not idle calls: the two idle calls below raise it only once.
    machine->keyboard.onWait = [&] { ++waits; };
    machine->keyboard.ScriptEvents(lxsim::ParseKeyScript("Press@5,6 Down").events);
    // A key test does not pass the pointer's turn: the press comes first.
    EXPECT_FALSE(KeyWaiting());
    IdleCall(); // the wait: announced, nothing typed yet
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(Mouse(vor::MOUSE_PRESS_INFO, 0).bx, 0);
    IdleCall(); // the same wait goes on: the press is handed to the mouse
    EXPECT_EQ(waits, 1);
    vor::Regs press = Mouse(vor::MOUSE_PRESS_INFO, 0);
    EXPECT_EQ(press.bx, 1);
    EXPECT_EQ(press.cx, 5);
    Mouse(vor::MOUSE_GET_STATE); // seen: the next wait is a new one
    EXPECT_TRUE(KeyWaiting());
    vor::Regs read{};
    read.ax = vor::RegsAx(vor::KEYBOARD_READ_EXTENDED, 0);
    vor::Int16(read);
    EXPECT_EQ(read.ax, 0x5000);
    EXPECT_EQ(waits, 2) << "the key's read is its wait";
}

// A single key read must go through the press, the release and the move before it can return
// Enter. The pointer events still reach the mouse, which afterwards stands at the move's place and
// has counted the click's release.
TEST_F(MouseTest, AProgramThatOnlyReadsKeysPassesThePointerEventsOnTheWay)
{
    Mouse(vor::MOUSE_RESET);
    machine->keyboard.ScriptEvents(lxsim::ParseKeyScript("Click@1,2 Move@9,8 Enter").events);
    vor::Regs read{};
    read.ax = vor::RegsAx(vor::KEYBOARD_READ_EXTENDED, 0);
    vor::Int16(read);
    EXPECT_EQ(read.ax, 0x1C0D);
    EXPECT_EQ(machine->mouse.x(), 9);
    EXPECT_EQ(Mouse(vor::MOUSE_RELEASE_INFO, 0).bx, 1);
}

TEST_F(MouseTest, TheScriptsClockMovesASecondBetweenWordsAndNotWithinOne)
{
    machine->keyboard.ScriptEvents(lxsim::ParseKeyScript("Click@1,1 DoubleClick@1,1 x").events);
    std::vector<uint32_t> ticks;
    Mouse(vor::MOUSE_RESET);
    // Six turns cover the two events of Click and the four of DoubleClick, and stop before the key
    // x.
    for (int i = 0; i < 6; ++i) {
        IdleCall(); // the first announces (no onWait here, so each idle types one event)
        ticks.push_back(machine->clock.Ticks());
    }
    // A second is about 18 ticks. The first press moves the clock to 18 and its release comes at
    // once; the next word's press moves it to 36, and its three follow-up events add nothing.
    EXPECT_EQ(ticks, (std::vector<uint32_t>{18, 18, 36, 36, 36, 36}));
}

} // namespace
