// The message box run modally on the emulated palmtop: the program's confirmation (layout,
// golden screen, keys, screen put back), input lines, button mark-up with the function-key
// bar, boxes without buttons, and a format that expands past the text buffer.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "dialog/edit.h"
#include "dialog/msgbox.h"
#include "lxsim/keyscript.h"
#include "platform/gfx.h"
#include "platform/mem.h"
#include "seam/heap.h"
#include "tests/dialog/items_support.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/golden.h"
#include "ui/fkeybar.h"
#include "ui/font.h"

using namespace vor;
using itemtest::CopyBlock;

namespace
{

constexpr KeyCode kEnter = 0x1C0D, kSpace = 0x3920, kEsc = 0x011B, kF1 = 0x3B00, kF2 = 0x3C00,
                  kF9 = 0x4300, kF10 = 0x4400;

class MessageBoxTest : public testsupport::DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A sparse dotted background, so that a part of the screen not put back shows.
        static const uint8_t dots[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
        GfxBegin();
        GfxSetFillPattern(dots);
        GfxSetColor(GFX_INK);
        GfxSetRule(GFX_REPLACE);
        GfxBox(0, 0, 639, 199, GFX_PATTERN);
        GfxEnd();
        before = Snapshot();
    }

    // Types keys, runs call (a MessageBox) and, when it first waits for a key, keeps the
    // screen and runs whileShown. Checks that the box leaves screen and heap as it found them.
    int16_t Run(const std::vector<uint16_t>& keys, const std::function<int16_t()>& call,
                const std::function<void()>& whileShown = nullptr)
    {
        Type(keys);
        bool seen = false;
        machine->keyboard.onWait = [&] {
            if (seen)
                return;
            seen = true;
            shown = machine->lcd;
            if (whileShown)
                whileShown();
        };
        int16_t result = call();
        machine->keyboard.onWait = nullptr;
        EXPECT_TRUE(seen) << "the box never waited for a key";
        EXPECT_TRUE(machine->keyboard.ScriptEmpty()) << "the box ended before its last key";
        EXPECT_EQ(MessageDialog.window, nullptr);
        EXPECT_TRUE(Snapshot().bits == before.bits) << "the screen was not put back";
        EXPECT_EQ(HeapInUse(), heapBaseline) << "working data was not released";
        return result;
    }

    // The function-key bar as DrawKeyLabels draws it with these labels, F1 first.
    itemtest::Block ReferenceBar(const std::vector<const char*>& labels)
    {
        lcd() = before; // the bar leaves the gaps between its boxes as they were
        DrawKeyLabels(labels.data());
        itemtest::Block bar = CopyBlock(lcd(), 31, FKEY_BAR_TOP, 609, 10);
        lcd() = before;
        return bar;
    }

    std::string EditText() { return ((EditState*)MessageItems[0].privateData)->buffer; }

    lxsim::Lcd before, shown;
};

int16_t Confirmation()
{
    return MessageBox("Glyfkeep", "|Saved your icon as | C:\\_DAT\\SAVED.ICN|", nullptr, "  OK  ");
}

TEST_F(MessageBoxTest, ProgramsConfirmationLayoutAndGoldenScreen)
{
    int16_t result = Run({kEnter}, Confirmation, [&] {
        const Window* w = MessageDialog.window;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->left, 219);
        EXPECT_EQ(w->top, 47);
        EXPECT_EQ(w->right, 421);
        EXPECT_EQ(w->bottom, 153);
        ASSERT_EQ(MessageDialog.itemCount, 1);
        ASSERT_EQ(MessageDialog.items, &MessageItems[1]);
        const DialogItem& ok = MessageItems[1];
        EXPECT_EQ(ok.x, 67);
        EXPECT_EQ(ok.y, 64);
        EXPECT_EQ(ok.w, 64);
        EXPECT_EQ(ok.h, 19);
        EXPECT_TRUE(ok.flags & DI_DEFAULT);
        EXPECT_STREQ(ok.label, "  OK  ");
        EXPECT_EQ(MessageDialog.currentItem, 0);

        // Lines at inner y 4, 19, 34 and 49: the first and last are empty.
        int x0 = w->innerLeft, y0 = w->innerTop;
        EXPECT_EQ(InkCount(x0, y0, x0 + 194, y0 + 18), 0);
        EXPECT_GT(InkCount(x0 + 4, y0 + 19, x0 + 193, y0 + 29), 0);
        EXPECT_EQ(InkCount(x0, y0 + 30, x0 + 194, y0 + 33), 0);
        EXPECT_GT(InkCount(x0 + 4, y0 + 34, x0 + 183, y0 + 44), 0);
        EXPECT_EQ(InkCount(x0, y0 + 45, x0 + 194, y0 + 63), 0);
        EXPECT_EQ(InkCount(x0 + 4 + 190, y0 + 19, x0 + 194, y0 + 44), 0) << "text past its width";
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(testsupport::MatchesGolden(shown, "items_msgbox"));
}

TEST_F(MessageBoxTest, ProgramsConfirmationKeys)
{
    const struct {
        std::vector<uint16_t> keys;
        int16_t answer;
    } cases[] = {
        {{kEnter}, 0},      {{kSpace}, 0},   {{kEsc}, DR_CANCEL},
        {{kF9}, DR_CANCEL}, {{kF10}, DR_OK}, {{'o', kF1, 0x1800, kEnter}, 0}, // no hot key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "first key " << c.keys[0]);
        EXPECT_EQ(Run(c.keys, Confirmation), c.answer);
    }
}

TEST_F(MessageBoxTest, InputLineEditsAndAlwaysFillsTheBuffer)
{
    const struct {
        const char* name;
        const char* buttons;
        std::vector<uint16_t> keys;
        int16_t answer;
        const char* text;
    } cases[] = {
        {"Enter presses the default", "&Yes|!&No", {'x', kEnter}, 1, "x"},
        {"space is typed", "&Yes|!&No", {' ', 'a', kEnter}, 1, " a"},
        {"plain hot-key letter is typed", "&Yes|!&No", {'y', kEnter}, 1, "y"},
        {"Alt hot key presses", "&Yes|!&No", {0x1500}, 0, "abc"},
        {"F9 after an edit", "&Yes|!&No", {'x', kF9}, DR_CANCEL, "x"},
        {"Esc undoes, then cancels", "&Yes|!&No", {'x', kEsc, kEsc}, DR_CANCEL, "abc"},
        {"no buttons: Enter moves focus", nullptr, {kEnter, kEnter, 'q', kF10}, DR_OK, "q"},
        {"a bound F10 counts in the buttons", "A|B[F10:Bee]", {kF10}, 1, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        memset(buffer, 'Z', sizeof buffer - 1);
        buffer[sizeof buffer - 1] = 0;
        int16_t answer =
            Run(c.keys, [&] { return MessageBox("Ask", "Name:|abc  ", buffer, c.buttons); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(MessageBoxTest, InputLineTakesTheLastFieldsAsInitialTextAndPrompt)
{
    char buffer[64] = "";
    // One field: initial text only, its trailing blanks gone; no prompt, no message line.
    Run(
        {kEnter}, [&] { return MessageBox(nullptr, "hello  ", buffer, "OK"); },
        [&] {
            EXPECT_EQ(MessageDialog.itemCount, 2);
            EXPECT_EQ(MessageDialog.items, &MessageItems[0]);
            EXPECT_EQ(MessageDialog.currentItem, 0);
            EXPECT_EQ(MessageItems[0].label, nullptr);
            EXPECT_EQ(MessageItems[0].y, 4);
            EXPECT_EQ(MessageDialog.width, 130);
            EXPECT_EQ(MessageDialog.height, 48);
            EXPECT_EQ(MessageItems[0].w, 118);
            EXPECT_EQ(MessageItems[0].h, 17);
            EXPECT_EQ(MessageItems[1].y, 4 + 17);
            EXPECT_EQ(EditText(), "hello");
        });
    EXPECT_STREQ(buffer, "hello");

    // Twelve fields: 11 and 12 dropped, 10 the initial text, 9 the prompt, 1-8 the lines.
    Run(
        {kEnter}, [&] { return MessageBox(nullptr, "1|2|3|4|5|6|7|8|9|10|11|12", buffer, "OK"); },
        [&] {
            EXPECT_STREQ(MessageItems[0].label, "9");
            EXPECT_EQ(EditText(), "10");
            EXPECT_EQ(MessageItems[0].y, 15 * 8 + 4);
            EXPECT_EQ(MessageDialog.height, 15 * 8 + 17 + 23 + 8);
            EXPECT_EQ(MessageDialog.width, 90);
            const Window* w = MessageDialog.window;
            EXPECT_GT(
                InkCount(w->innerLeft + 4, w->innerTop + 109, w->innerLeft + 13, w->innerTop + 119),
                0)
                << "the eighth line";
        });
    EXPECT_STREQ(buffer, "10");
}

// The input line sizes the box: its prompt, its initial text and 48 pixels of room. Up to
// the widest box that fits the screen nothing is cut; one character more and the box is cut
// to the screen's width, the line with it. Either way the line lies inside the window, and
// it holds one character less than it shows: on a cut box a longer initial text is cut.
TEST_F(MessageBoxTest, AnInputLineAtTheWidestBoxThatFitsAndOneCharacterMore)
{
    const struct {
        int chars;     // of the initial text; the prompt "Name:" is 50 pixels
        int16_t width; // of the box
        int held;      // characters of the text the line holds
    } cases[] = {{51, 620, 51}, {52, 630, 52}, {53, 639, 53}, {58, 639, 56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chars);
        const std::string initial(c.chars, 'x');
        char buffer[64] = "";
        Run(
            {kEnter},
            [&] { return MessageBox(nullptr, "Name:|%s", buffer, "OK", initial.c_str()); },
            [&] {
                EXPECT_EQ(MessageDialog.width, c.width);
                const DialogItem& line = MessageItems[0];
                EXPECT_EQ(line.w, c.width - 12);
                const Window* w = MessageDialog.window;
                ASSERT_NE(w, nullptr);
                EXPECT_GE(w->left, 0);
                EXPECT_LE(w->right, 639);
                EXPECT_LE(line.x + line.w, w->innerWidth) << "the line ends inside the window";
                const EditState* field = (const EditState*)line.privateData;
                EXPECT_EQ(field->firstChar, 0);
                EXPECT_EQ(field->visibleChars, (c.width - 12 - 50) / 10);
            });
        EXPECT_EQ(std::string(buffer), initial.substr(0, (size_t)c.held));
    }
}

TEST_F(MessageBoxTest, ButtonMarkupFacesDefaultAndFunctionKeyBar)
{
    const char* buttons = "!&Yes|&No[F9:No]|Help[F1]|Go[F2: &Run ]|A[G1]";
    itemtest::Block bar;
    auto box = [&] { return MessageBox("Pick", "Which one?", nullptr, buttons); };
    int16_t answer = Run({kF2}, box, [&] {
        const char* faces[] = {"&Yes", "&No", "Help", "Go", "A[G1]"};
        const int16_t widths[] = {44, 34, 44, 24, 54};
        ASSERT_EQ(MessageDialog.itemCount, 5);
        int16_t x = MessageItems[1].x;
        for (int i = 0; i < 5; i++) {
            const DialogItem& b = MessageItems[1 + i];
            EXPECT_STREQ(b.label, faces[i]);
            EXPECT_EQ(b.w, widths[i]) << faces[i];
            EXPECT_EQ(b.x, x) << faces[i];
            EXPECT_EQ(bool(b.flags & DI_DEFAULT), i == 0) << faces[i];
            x = (int16_t)(x + b.w + 4);
        }
        // The faces measure 180 with the '&'s, so sumButtons = 180 + 5 * 8.
        EXPECT_EQ(MessageDialog.width, 220 + 8);
        EXPECT_EQ(MessageItems[1].x, 4);
        bar = CopyBlock(shown, 31, FKEY_BAR_TOP, 609, 10);
    });
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(bar, ReferenceBar({"Help", "Run", nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, "No", "OK"}));

    const struct {
        KeyCode key;
        int16_t answer;
    } keys[] = {{kF1, 2}, {kF9, 1}, {kF10, DR_OK}, {kEsc, DR_CANCEL}, {kEnter, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(Run({k.key}, box), k.answer) << std::hex << k.key;
}

TEST_F(MessageBoxTest, ButtonFaceTooLongToDrawIsCutAndTheScreenComesBack)
{
    // 3,700 characters would make a button 37,004 pixels wide, past 16-bit coordinates.
    static std::string face;
    face.assign(3700, 'T');
    EXPECT_EQ(Run(
                  {kEnter}, [] { return MessageBox("Q", "Long", nullptr, face.c_str()); },
                  [&] {
                      EXPECT_EQ(strlen(MessageItems[1].label), (size_t)vor::LABEL_MAX);
                      EXPECT_EQ(MessageItems[1].w, vor::LABEL_MAX * 10 + 4);
                  }),
              0);
}

// A heap over the installed one that refuses every request of one size.
struct SizeRefusingHeap {
    static inline HeapBinding below = {};
    static inline size_t refused = 0;
    static void* Alloc(void*, size_t size)
    {
        return size == refused ? nullptr : below.ops->alloc(below.context, size);
    }
    static void* Realloc(void*, void* block, size_t size)
    {
        return size == refused ? nullptr : below.ops->realloc(below.context, block, size);
    }
    static void Free(void*, void* block) { below.ops->free(below.context, block); }
};

int GiveUp(uint16_t)
{
    return 0;
}

// Without memory for the band under the function-key bar, the bar is not drawn (nothing
// could put that band back); its keys still press their buttons.
TEST_F(MessageBoxTest, WithoutMemoryForTheBandTheBarIsLeftOutAndItsKeysStillWork)
{
    SizeRefusingHeap::below = GetHeapOps();
    SizeRefusingHeap::refused = (size_t)BitmapBytes(640, FKEY_BAR_BOTTOM - FKEY_BAR_TOP + 1);
    static const HeapOps refusing = {SizeRefusingHeap::Alloc, SizeRefusingHeap::Realloc,
                                     SizeRefusingHeap::Free};
    SetHeapOps({&refusing, nullptr});
    MemFailHook hook = SetMemFailHook(GiveUp);
    bool barDrawn = false;
    int16_t answer = Run(
        {kF1}, [] { return MessageBox("Q", "Help?", nullptr, "&Go|&Stop[F1:Help]"); },
        [&] {
            for (int x = 0; x < 640; ++x)
                for (int y = FKEY_BAR_TOP; y <= FKEY_BAR_BOTTOM; ++y)
                    barDrawn |= shown.Get(x, y) != before.Get(x, y);
        });
    SetMemFailHook(hook);
    SetHeapOps(SizeRefusingHeap::below);
    EXPECT_FALSE(barDrawn);
    EXPECT_EQ(answer, 1);
}

TEST_F(MessageBoxTest, LongF1LabelLeftOfTheBarIsPutBackToo)
{
    // Nine characters are centred 7 pixels left of the F1 box, over x 24..30; Run checks
    // that the whole screen, those columns included, comes back when the box closes.
    bool drawnLeftOfTheBar = false;
    EXPECT_EQ(Run(
                  {kF1}, [] { return MessageBox("Q", "Help?", nullptr, "&Go[F1:Helpscene]"); },
                  [&] {
                      for (int x = 24; x < 31; ++x)
                          for (int y = FKEY_BAR_TOP; y <= FKEY_BAR_BOTTOM; ++y)
                              drawnLeftOfTheBar |= shown.Get(x, y) != before.Get(x, y);
                  }),
              0);
    EXPECT_TRUE(drawnLeftOfTheBar);
}

TEST_F(MessageBoxTest, BoundF10AnswersItsButtonAndOutOfRangeKeysStillShowTheBar)
{
    itemtest::Block bar;
    auto keepBar = [&] { bar = CopyBlock(shown, 31, FKEY_BAR_TOP, 609, 10); };
    EXPECT_EQ(Run(
                  {kF10},
                  [] { return MessageBox("Q", "Keep?", nullptr, "Cancel|&Save[F10:Save]"); },
                  keepBar),
              1);
    std::vector<const char*> labels(10, nullptr);
    labels[8] = "Cancel";
    labels[9] = "Save";
    EXPECT_EQ(bar, ReferenceBar(labels));

    EXPECT_EQ(Run(
                  {kF10}, [] { return MessageBox("Q", "Keep?", nullptr, "[F11:X]|B[F0]"); },
                  [&] {
                      keepBar();
                      EXPECT_EQ(MessageItems[1].label[0], 0);
                      EXPECT_EQ(MessageItems[1].w, 4);
                  }),
              DR_OK);
    labels[9] = "OK";
    EXPECT_EQ(bar, ReferenceBar(labels));

    // Without any key mark-up no bar is drawn at all.
    Run(
        {kEnter}, [] { return MessageBox("Q", "Keep?", nullptr, "A[G1]"); },
        [&] {
            EXPECT_TRUE(CopyBlock(shown, 31, FKEY_BAR_TOP, 609, 10) ==
                        CopyBlock(before, 31, FKEY_BAR_TOP, 609, 10));
        });
}

// With a taller font the most lines, a title and buttons make a box taller than the screen,
// and its bound key shows the bar: the box is cut to the screen's height and lies over the
// bar, and closing it brings back the screen without the bar, which is put away only after
// the box that covers it.
TEST_F(MessageBoxTest, BoxTallerThanTheScreenOverTheShownBarComesBackWhole)
{
    fontOps.height = [](FontId) { return (int16_t)16; };
    static std::string lines;
    lines.clear();
    for (int i = 0; i < MSG_MAX_LINES; ++i)
        lines += "Line " + std::to_string(i) + "|";
    EXPECT_EQ(Run(
                  {kF2}, [] { return MessageBox("Tall", lines.c_str(), nullptr, "A|&Go[F2]"); },
                  [&] {
                      EXPECT_EQ(MessageDialog.height, 199);
                      ASSERT_NE(MessageDialog.window, nullptr);
                      EXPECT_EQ(MessageDialog.window->top, 0);
                      EXPECT_GE(MessageDialog.window->bottom, FKEY_BAR_BOTTOM - 1);
                      // The box's frame crosses the bar's rows: the bar is under the box.
                      EXPECT_TRUE(shown.Get(MessageDialog.window->left, FKEY_BAR_TOP + 4));
                  }),
              1);
    FontReset();
}

// A key bound by two buttons belongs to the later one, label and answer, and the earlier
// label's copy is released (Run checks the heap).
TEST_F(MessageBoxTest, KeyBoundTwiceBelongsToTheLaterButton)
{
    itemtest::Block bar;
    EXPECT_EQ(Run(
                  {kF2}, [] { return MessageBox("Q", "Which?", nullptr, "A[F2:One]|B[F2:Two]"); },
                  [&] { bar = CopyBlock(shown, 31, FKEY_BAR_TOP, 609, 10); }),
              1);
    std::vector<const char*> labels(10, nullptr);
    labels[1] = "Two";
    labels[8] = "Cancel";
    labels[9] = "OK";
    EXPECT_EQ(bar, ReferenceBar(labels));
}

TEST_F(MessageBoxTest, WithoutButtonsTheDialogHasNoItems)
{
    const struct {
        KeyCode key;
        int16_t answer;
    } cases[] = {{kEnter, DR_OK}, {kF10, DR_OK}, {kEsc, DR_CANCEL}, {kF9, DR_CANCEL}};
    for (const auto& c : cases)
        EXPECT_EQ(Run(
                      {'x', c.key}, [] { return MessageBox("Note", "Just so.", nullptr, nullptr); },
                      [] { EXPECT_EQ(MessageDialog.itemCount, 0); }),
                  c.answer)
            << std::hex << c.key;
}

TEST_F(MessageBoxTest, LastMarkedFieldIsTheOnlyDefault)
{
    EXPECT_EQ(Run({kEnter}, [] { return MessageBox(nullptr, "One", nullptr, "!A|B"); }), 0);
    EXPECT_EQ(Run(
                  {kEnter}, [] { return MessageBox(nullptr, "Two", nullptr, "!A|!B"); },
                  [] {
                      EXPECT_FALSE(MessageItems[1].flags & DI_DEFAULT);
                      EXPECT_TRUE(MessageItems[2].flags & DI_DEFAULT);
                      EXPECT_EQ(MessageDialog.currentItem, 1);
                  }),
              1);
}

TEST_F(MessageBoxTest, FormatArgumentsAreExpandedAndALongExpansionIsCut)
{
    Run(
        {kEnter}, [] { return MessageBox(nullptr, "%d icons|%s", nullptr, "OK", 21, "saved"); },
        [] {
            // Two lines: "21 icons" (80) and "saved" (50) give W = 80 + 4 + 8.
            EXPECT_EQ(MessageDialog.width, 92);
            EXPECT_EQ(MessageDialog.height, 15 * 2 + 23 + 8);
        });

    // 250 times "abcde|": 1500 characters, of which the buffer keeps 1023 and its end.
    std::string longText;
    for (int i = 0; i < 250; i++)
        longText += "abcde|";
    itemtest::HeapSpy spy(MSG_TEXT_SIZE);
    Run({kEnter}, [&] { return MessageBox(nullptr, "%s", nullptr, "OK", longText.c_str()); });
    ASSERT_EQ(spy.guardedContents.size(), 1u);
    const std::string& text = spy.guardedContents[0];
    EXPECT_EQ(text.substr(0, 6), std::string("abcde\0", 6));
    EXPECT_EQ(text[1022], 'c'); // 1022 = 6 * 170 + 2
    EXPECT_EQ(text[1023], '\0') << "the expansion was not cut at the buffer's end";
    EXPECT_EQ(spy.overruns, 0) << "written past the text buffer";
}

// Titles, lines and input texts whose widths, plus the box's own 8 pixels, pass 16 bits
// (3,277 characters is 32,770 pixels; 6,553 wraps twice): the box covers the screen and
// everything comes back. Run checks the screen and the heap after each.
TEST_F(MessageBoxTest, WidthsPastSixteenBitsStayOnTheScreenAndComeBack)
{
    static std::string text;
    for (size_t length : {3276u, 3277u, 3300u, 6553u, 6554u}) {
        SCOPED_TRACE(length);
        text.assign(length, 'W');
        Run(
            {kEnter}, [] { return MessageBox(text.c_str(), "Short", nullptr, "OK"); },
            [] {
                EXPECT_EQ(MessageDialog.width, 639);
                ASSERT_NE(MessageDialog.window, nullptr);
                EXPECT_EQ(MessageDialog.window->left, 0);
            });
    }
    text.assign(1000, 'L');
    Run(
        {kEnter}, [] { return MessageBox("T", "%s", nullptr, "OK", text.c_str()); },
        [] { EXPECT_EQ(MessageDialog.width, 639); });
}

TEST_F(MessageBoxTest, AnInitialTextOfBlanksKeepsItsFirstBlank)
{
    char input[32] = "";
    Run(
        {kEnter}, [&] { return MessageBox("T", "Name:|    ", input, "OK"); },
        [&] { EXPECT_EQ(EditText(), " "); });
}

TEST_F(MessageBoxTest, AfterItReturnsItsItemsPointIntoNothingItReleased)
{
    char input[32] = "";
    Run({kEnter}, [&] { return MessageBox("T", "Name:|initial", input, "OK|!Cancel"); });
    for (const DialogItem& item : MessageItems)
        EXPECT_EQ(item.label, nullptr);
}

} // namespace

namespace
{

TEST_F(MessageBoxTest, ItsButtonsAndItsBarsLabelsPressWhenClicked)
{
    const char* buttons = "!&Yes|&No[F9:No]|Help[F1]";
    auto box = [&] { return MessageBox("Pick", "Which one?", nullptr, buttons); };
    // A click on button i, found where the box laid it out; or on a screen place.
    auto clickButton = [&](int i) {
        return [this, i] {
            const DialogItem& b = MessageItems[1 + i];
            int x = MessageDialog.window->innerLeft + b.x + b.w / 2;
            int y = MessageDialog.window->innerTop + b.y + b.h / 2;
            std::string word = "Click@" + std::to_string(x) + "," + std::to_string(y);
            machine->keyboard.ScriptEvents(lxsim::ParseKeyScript(word).events);
        };
    };
    auto clickAt = [this](const char* word) {
        return [this, word] { machine->keyboard.ScriptEvents(lxsim::ParseKeyScript(word).events); };
    };
    EXPECT_EQ(Run({}, box, clickButton(1)), 1);
    EXPECT_EQ(Run({}, box, clickButton(2)), 2);
    EXPECT_EQ(Run({}, box, clickButton(0)), 0);
    // A label's key is read at the press (its release goes to whatever reads next).
    EXPECT_EQ(Run({}, box, clickAt("Press@60,195")), 2) << "F1's label: Help";
    EXPECT_EQ(Run({}, box, clickAt("Release@60,195 Press@550,195")), 1) << "F9's label: No";
    EXPECT_EQ(Run({}, box, clickAt("Release@550,195 Press@600,195")), DR_OK) << "F10: OK";
    // Off the buttons and the labels nothing happens; the keys still end the box.
    EXPECT_EQ(Run({}, box, clickAt("Release@600,195 Click@5,5 Click@273,195 Esc")), DR_CANCEL);
    EXPECT_EQ(KeyLabelAt(60, 195), 0) << "the bar went with the box";
}

} // namespace
