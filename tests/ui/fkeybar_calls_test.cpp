// The function-key bar at the level of the graphics-service calls: where the ten boxes go
// and where each text starts for its length.
#include <string>

#include "ui/fkeybar.h"
#include "tests/ui/ui_calls.h"

namespace
{

using uitest::Call;
using uitest::UiCallTest;
using namespace vor;

using KeyBarCalls = UiCallTest;

// The step from box to box is 60 columns, but 64 after F4 and F8, so the keys stand in groups of
// four, four and two. Each box is 58 columns wide, because its right edge is the left one plus 57.
const int16_t kBoxLeft[FKEY_COUNT] = {31, 91, 151, 211, 275, 335, 395, 455, 519, 579};

TEST_F(KeyBarCalls, TenSolidBoxesAcrossTheBottomRows)
{
    FKeyLabels none = {};
    DrawKeyLabels(none);
    auto boxes = CallsOf(0x05);
    ASSERT_EQ(boxes.size(), 10u);
    std::vector<Call> moves;
    for (const auto& c : CallsOf(0x08))
        moves.push_back({c.function, c.al, c.cx, c.dx});
    ASSERT_EQ(moves.size(), 11u); // one per box, and the closing re-send
    for (int i = 0; i < FKEY_COUNT; ++i) {
        SCOPED_TRACE("F" + std::to_string(i + 1));
        EXPECT_EQ(moves[i], (Call{0x08, 0, (uint16_t)kBoxLeft[i], 190}));
        EXPECT_EQ(uitest::Brief({boxes[i]}),
                  (std::vector<Call>{{0x05, GFX_SOLID, (uint16_t)(kBoxLeft[i] + 57), 199}}));
    }
    // Null labels give no text call, yet the rule and font checked below are still left set. The
    // fixture starts with FONT_DEFAULT, so FONT_SMALL here can only come from DrawKeyLabels.
    EXPECT_TRUE(CallsOf(0x0F).empty());
    // colour 1 once at the start; each box replaces, the texts go on with exclusive or
    EXPECT_EQ(recorder.calls().front().function, 0x09);
    EXPECT_EQ(recorder.calls().front().al, GFX_INK);
    EXPECT_EQ(gfxState.rule, GFX_XOR);
    EXPECT_EQ(gfxState.font, FONT_SMALL);
    EXPECT_EQ(gfxState.color, GFX_INK);
}

TEST_F(KeyBarCalls, EachBoxIsSolidUnderReplaceAndItsTextUnderXorInTheSmallFont)
{
    FKeyLabels labels = {"Help"};
    DrawKeyLabels(labels);
    std::vector<uint8_t> functions = recorder.Functions();
    std::vector<uint8_t> first(functions.begin(), functions.begin() + 8);
    EXPECT_EQ(first, (std::vector<uint8_t>{0x09, 0x0A, 0x08, 0x05, 0x0A, 0x10, 0x11, 0x0F}));
    EXPECT_EQ(recorder.calls()[1].al, GFX_REPLACE);
    EXPECT_EQ(recorder.calls()[4].al, GFX_XOR);
    EXPECT_EQ(recorder.calls()[5].cx, FONT_SMALL);
}

TEST_F(KeyBarCalls, TextStartsCentredForEightPixelCells)
{
    // The offsets follow (57 - 8 * length) / 2, rounded toward zero: 3 characters give 33 / 2 =
    // 16, and 8 give -7 / 2 = -3, where rounding down would give -4. Length 0 is an empty string,
    // which still makes a text call, unlike a null label.
    struct Case {
        int length;
        int16_t offset;
    } cases[] = {{1, 24}, {2, 20}, {3, 16}, {4, 12},   {5, 8}, {6, 4},
                 {7, 0},  {8, -3}, {9, -7}, {10, -11}, {0, 28}};
    for (const Case& c : cases) {
        for (int key : {0, 4, 9}) {
            SCOPED_TRACE("length " + std::to_string(c.length) + " on F" + std::to_string(key + 1));
            recorder.Clear();
            std::string text(c.length, 'W');
            FKeyLabels labels = {};
            labels[key] = text.c_str();
            DrawKeyLabels(labels);
            auto texts = CallsOf(0x0F);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, text);
            EXPECT_EQ((int16_t)texts[0].cx, kBoxLeft[key] + c.offset);
            // One row below the box's top: the 8-pixel cells fill rows 191 to 198 and leave 190
            // and 199 solid.
            EXPECT_EQ(texts[0].dx, 191);
        }
    }
}

} // namespace
