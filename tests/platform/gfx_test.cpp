// Drawing wrappers, the state bracket and the mode switches, checked on the recorded
// graphics-service calls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/gfx.h"
#include "seam/int5f.h"
#include "tests/support/recorder.h"

using testsupport::CallRecorder;
using testsupport::GfxCall;

namespace
{

// A graphics service with chosen answers, installed behind the recorder.
struct FakeService {
    // These statics outlive a single test and the fixture does not reset them, so a test that
    // changes an answer has to put it back.
    static inline uint16_t defaultFontAx = 8;
    static inline uint16_t modeAx = 0;
    static inline uint16_t selectedEs = 0, selectedDi = 0;
    static inline void* selectedEsdi = nullptr;

    static void Handle(void*, vor::Regs& regs)
    {
        // The function number is the high byte of AX. A function without a case leaves the
        // registers as the caller loaded them.
        switch (vor::RegsHigh(regs.ax)) {
        case 0x00:
            regs.ax = modeAx;
            break;
        case 0x10:
            if (regs.cx == vor::FONT_DEFAULT) {
                regs.ax = defaultFontAx;
                regs.dx = 0xF000;
            } else {
                // The two halves differ, so a wrapper that swapped AX and DX on the way to DI and
                // ES would fail the font test.
                regs.ax = 0x1234; // another font's reference
                regs.dx = 0x5678;
            }
            break;
        case 0x11:
            selectedEs = regs.es;
            selectedDi = regs.di;
            selectedEsdi = regs.esdi;
            break;
        }
    }
};

// The order in which the state is sent again: position, font query, font selection, line style,
// colour, fill pattern, rule. Tests index the recorded calls by it, so calls()[5] is the pattern
// when nothing was recorded before.
const std::vector<uint8_t> kApplyStateOrder = {0x08, 0x10, 0x11, 0x0B, 0x09, 0x01, 0x0A};

GfxCall Call(uint8_t function, uint8_t al = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t si = 0,
             uint16_t di = 0)
{
    // Value-initialised, so every field that a caller does not name is zero or empty in the
    // expected call.
    GfxCall call{};
    call.function = function;
    call.al = al;
    call.cx = cx;
    call.dx = dx;
    call.si = si;
    call.di = di;
    return call;
}

class GfxTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The drawing state and the bracket depth are globals. A depth left above zero by one test
        // would hold back the re-send that the next one expects.
        vor::gfxState = {};
        vor::gfxDepth = 0;
    }
    void TearDown() override
    {
        vor::gfxState = {};
        vor::gfxDepth = 0;
    }
    CallRecorder recorder;
};

// Each row runs one wrapper and lists all the calls it may make. Coordinates travel as 16-bit
// words, so -5 is expected as 0xFFFB, and colour 0x0101 keeps only its low byte, 0x01. Line and
// Box first move to their first corner and then draw, and Font passes the reference it was
// answered, 4 here, on in DI.
TEST_F(GfxTest, EachWrapperLoadsOnlyItsOwnRegisters)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<GfxCall> expected;
    };
    // Built apart from the table because Call() takes no text.
    GfxCall text = Call(0x0F, 0, 30, 40);
    text.text = "Hi|there";
    const std::vector<Case> cases = {
        {"MoveTo negative", [] { vor::GfxMoveTo(-5, 7); }, {Call(0x08, 0, 0xFFFB, 7)}},
        {"Color in one byte", [] { vor::GfxSetColor(0x0101); }, {Call(0x09, 0x01)}},
        {"Rule", [] { vor::GfxSetRule(vor::GFX_FORCE_TEXT); }, {Call(0x0A, 8)}},
        {"LineStyle", [] { vor::GfxSetLineStyle(0xAAAA); }, {Call(0x0B, 0, 0xAAAA)}},
        {"Point", [] { vor::GfxPoint(639, 199); }, {Call(0x07, 0, 639, 199)}},
        {"Clip", [] { vor::GfxSetClip(1, 2, 3, 4); }, {Call(0x04, 0, 1, 2, 3, 4)}},
        {"Text", [] { vor::GfxText(30, 40, "Hi|there"); }, {text}},
        {"Line",
         [] { vor::GfxLine(10, 20, 100, 25); },
         {Call(0x08, 0, 10, 20), Call(0x06, 0, 100, 25)}},
        {"Box pattern",
         [] { vor::GfxBox(5, 6, 50, 60, vor::GFX_PATTERN); },
         {Call(0x08, 0, 5, 6), Call(0x05, 2, 50, 60)}},
        {"Font",
         [] { vor::GfxSetFont(vor::FONT_SMALL); },
         {Call(0x10, 0, 0x0808), Call(0x11, 0, 0, 0, 0, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        c.draw();
        EXPECT_EQ(recorder.calls(), c.expected);
    }
}

TEST_F(GfxTest, FontSelectsTheReferenceThatTheServiceAnswered)
{
    // The fake goes in before the recorder, which then sits in front of it. The inner block ends
    // the recorder's life before the earlier binding is put back.
    vor::InterruptBinding before = vor::SetInt5F({&FakeService::Handle, nullptr});
    {
        CallRecorder behind; // records, then forwards to the fake service
        // Start values that differ from the expected ones, so the checks pass only if the
        // selection really reached the fake. The pointer starts non-null for the same reason.
        FakeService::selectedEs = FakeService::selectedDi = 0;
        FakeService::selectedEsdi = &behind;
        vor::GfxSetFont(0x0C10);
        EXPECT_EQ(FakeService::selectedEs, 0x5678);
        EXPECT_EQ(FakeService::selectedDi, 0x1234);
        EXPECT_EQ(FakeService::selectedEsdi, nullptr);
        // The state holds the font number asked for, not the reference 0x5678:0x1234, so a re-send
        // has to query the service again.
        EXPECT_EQ(vor::gfxState.font, 0x0C10);
        // Nothing is cached: the same font again costs both calls again.
        vor::GfxSetFont(0x0C10);
        EXPECT_EQ(behind.Count(0x10), 2u);
        EXPECT_EQ(behind.Count(0x11), 2u);
    }
    vor::SetInt5F(before);
}

TEST_F(GfxTest, OnlyTheOutermostEndResendsTheWholeStateInOrder)
{
    const uint8_t pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    vor::GfxBegin();
    vor::GfxBegin();
    vor::GfxMoveTo(12, 34);
    vor::GfxSetFont(vor::FONT_DEFAULT);
    vor::GfxSetLineStyle(vor::GFX_LINE_DOTS);
    vor::GfxSetColor(vor::GFX_BACKGROUND);
    vor::GfxSetFillPattern(pattern);
    vor::GfxSetRule(vor::GFX_XOR);
    // Drops the calls that the setters made at once; what is recorded from here on comes from
    // GfxEnd alone.
    recorder.Clear();

    // Depth goes from 2 to 1, so the bracket is still open and nothing is sent.
    vor::GfxEnd();
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(vor::gfxDepth, 1);

    vor::GfxEnd();
    EXPECT_EQ(vor::gfxDepth, 0);
    // An assertion rather than an expectation, because the indexing below needs all seven calls to
    // be there.
    ASSERT_EQ(recorder.Functions(), kApplyStateOrder);
    const auto& calls = recorder.calls();
    EXPECT_EQ(calls[0], Call(0x08, 0, 12, 34));
    EXPECT_EQ(calls[1].cx, vor::FONT_DEFAULT);
    EXPECT_EQ(calls[2].di, 8); // the recorder's reference for the default font
    EXPECT_EQ(calls[3].cx, vor::GFX_LINE_DOTS);
    EXPECT_EQ(calls[4].al, vor::GFX_BACKGROUND);
    EXPECT_EQ(calls[5].pattern, std::vector<uint8_t>(pattern, pattern + 8));
    EXPECT_EQ(calls[6].al, vor::GFX_XOR);
}

TEST_F(GfxTest, ShapesLeaveThePositionAtTheirFirstCorner)
{
    // The line ends at (100, 20), but the recorded position stays at its start, (10, 20).
    vor::GfxLine(10, 20, 100, 20);
    EXPECT_EQ(vor::gfxState.x, 10);
    EXPECT_EQ(vor::gfxState.y, 20);
    vor::GfxBox(-3, 150, 5, 160, vor::GFX_OUTLINE);
    EXPECT_EQ(vor::gfxState.x, -3);
    EXPECT_EQ(vor::gfxState.y, 150);
    vor::GfxPoint(400, 100); // draws, records nothing
    vor::GfxText(401, 101, "x");
    EXPECT_EQ(vor::gfxState.x, -3);
    EXPECT_EQ(vor::gfxState.y, 150);
}

TEST_F(GfxTest, ScrollMovesToTheCornerInsideABracket)
{
    vor::GfxScroll(vor::GFX_SCROLL_DOWN, 11, 0, 10, 20, 300, 40);
    // Move and scroll come first, then the seven calls of the state, because the scroll's own
    // bracket is the outermost one here.
    std::vector<uint8_t> expected = {0x08, 0x12};
    expected.insert(expected.end(), kApplyStateOrder.begin(), kApplyStateOrder.end());
    ASSERT_EQ(recorder.Functions(), expected);
    EXPECT_EQ(recorder.calls()[0], Call(0x08, 0, 10, 20));
    // The direction goes in AL, the far corner in CX and DX, and the distance of 11 in DI; the
    // near corner is passed only through the move before it.
    EXPECT_EQ(recorder.calls()[1], Call(0x12, 3, 300, 40, 0, 11));
    EXPECT_EQ(recorder.calls()[2], Call(0x08, 0, 10, 20)); // the re-send keeps the corner
    EXPECT_EQ(vor::gfxDepth, 0);

    // Inside an open bracket nothing is re-sent yet.
    recorder.Clear();
    vor::GfxBegin();
    vor::GfxScroll(vor::GFX_SCROLL_UP, 1, 0, 0, 0, 9, 9);
    EXPECT_EQ(recorder.Functions(), (std::vector<uint8_t>{0x08, 0x12}));
    vor::GfxEnd();
}

TEST_F(GfxTest, CompoundBoxesLeaveInkAndReplace)
{
    // Colour and rule start at values other than those the box must leave behind, so the final
    // state cannot be right by chance.
    vor::GfxSetColor(vor::GFX_BACKGROUND);
    vor::GfxSetRule(vor::GFX_XOR);
    recorder.Clear();
    vor::GfxFillBox(1, 2, 3, 4, vor::GFX_BACKGROUND);
    EXPECT_EQ(vor::gfxState.color, vor::GFX_INK);
    EXPECT_EQ(vor::gfxState.rule, vor::GFX_REPLACE);
    const std::vector<GfxCall> fill(recorder.calls().begin(), recorder.calls().begin() + 5);
    // Colour and rule are set before the box is drawn, and ink is restored last. The rule needs no
    // second call, since replace is already in force.
    EXPECT_EQ(fill, (std::vector<GfxCall>{Call(0x09, 0), Call(0x0A, 0), Call(0x08, 0, 1, 2),
                                          Call(0x05, 1, 3, 4), Call(0x09, 1)}));
    // Five calls of its own plus seven of the re-send make twelve.
    EXPECT_EQ(recorder.calls().size(), 5u + kApplyStateOrder.size());

    // Background again, so that the inversion has to select ink itself. The rule is still replace
    // from the fill.
    vor::GfxSetColor(vor::GFX_BACKGROUND);
    recorder.Clear();
    vor::GfxInvertBox(7, 8, 9, 10);
    EXPECT_EQ(vor::gfxState.color, vor::GFX_INK);
    EXPECT_EQ(vor::gfxState.rule, vor::GFX_REPLACE);
    const std::vector<GfxCall> invert(recorder.calls().begin(), recorder.calls().begin() + 5);
    // Here the rule is what gets restored at the end: XOR for the drawing, then replace. The
    // colour is ink already.
    EXPECT_EQ(invert, (std::vector<GfxCall>{Call(0x0A, 3), Call(0x09, 1), Call(0x08, 0, 7, 8),
                                            Call(0x05, 1, 9, 10), Call(0x0A, 0)}));
}

TEST_F(GfxTest, FillPatternIsCopiedAndTheCopyIsWhatIsResent)
{
    uint8_t pattern[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vor::GfxSetFillPattern(pattern);
    ASSERT_EQ(recorder.Count(0x01), 1u);
    EXPECT_EQ(recorder.calls()[0].pattern, std::vector<uint8_t>(pattern, pattern + 8));

    // Overwrites the caller's array; a state that kept only a pointer to it would now show 0xEE.
    std::memset(pattern, 0xEE, sizeof pattern);
    EXPECT_EQ(vor::gfxState.fillPattern[0], 1);
    EXPECT_EQ(vor::gfxState.fillPattern[7], 8);
    recorder.Clear();
    // Passes the global record itself, so source and destination are the same and the pattern must
    // survive that.
    vor::GfxApplyState(&vor::gfxState);
    ASSERT_EQ(recorder.Count(0x01), 1u);
    EXPECT_EQ(recorder.calls()[5].pattern, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(GfxTest, ApplyStateOfAnotherRecordSendsAndRecordsIt)
{
    const vor::GfxState other = {100,
                                 -2,
                                 vor::FONT_SMALL,
                                 vor::GFX_XOR,
                                 vor::GFX_BACKGROUND,
                                 vor::GFX_LINE_DOTS_ODD,
                                 {9, 9, 9, 9, 9, 9, 9, 9}};
    vor::GfxApplyState(&other);
    EXPECT_EQ(recorder.Functions(), kApplyStateOrder);
    // The position comes from the record passed in, with -2 sent as 0xFFFE.
    EXPECT_EQ(recorder.calls()[0], Call(0x08, 0, 100, 0xFFFE));
    EXPECT_EQ(recorder.calls()[1].cx, vor::FONT_SMALL);
    // Compares the whole record, so a field that was sent but not taken over into the global state
    // shows up.
    EXPECT_EQ(0, std::memcmp(&vor::gfxState, &other, sizeof other));
}

TEST_F(GfxTest, PresenceNeedsTheAnswerEightForTheDefaultFont)
{
    struct Case {
        const char* name;
        bool serviceBehind;
        uint16_t fontAnswer;
        int present;
    };
    const Case cases[] = {
        {"no service: AX stays as loaded", false, 0, 0},
        {"service answers 8", true, 8, 1},
        {"service answers another reference", true, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vor::InterruptBinding before =
            vor::SetInt5F({c.serviceBehind ? &FakeService::Handle : nullptr, nullptr});
        {
            CallRecorder probe;
            // The recorder must not answer font queries itself here, or the result would not
            // depend on the service behind it.
            probe.answerFonts = false;
            FakeService::defaultFontAx = c.fontAnswer;
            // An arbitrary value that GfxLeaveGraphics has to hand back unchanged from AX; without
            // the service it returns 0.
            FakeService::modeAx = 0x0A55;
            EXPECT_EQ(vor::GfxPresent(), c.present);
            EXPECT_EQ(probe.calls()[0], Call(0x10, 0, vor::FONT_DEFAULT));

            probe.Clear();
            EXPECT_EQ(vor::GfxEnterGraphics(), c.present);
            EXPECT_EQ(vor::GfxLeaveGraphics(), c.present ? 0x0A55 : 0);
            // Both mode switches ask for presence anew. With the service each query is followed by
            // a switch, giving four calls; without it only the two queries remain and the mode is
            // never touched.
            if (c.present)
                EXPECT_EQ(probe.Functions(), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0x00}));
            else
                EXPECT_EQ(probe.Functions(), (std::vector<uint8_t>{0x10, 0x10}));
            if (c.present) {
                EXPECT_EQ(probe.calls()[1].al, vor::GFX_MODE_GRAPHICS);
                EXPECT_EQ(probe.calls()[3].al, vor::GFX_MODE_TEXT);
            }
        }
        vor::SetInt5F(before);
    }
    // The last case left 4 here, which would make the service look absent to a later user of the
    // fake.
    FakeService::defaultFontAx = 8;
}

} // namespace
