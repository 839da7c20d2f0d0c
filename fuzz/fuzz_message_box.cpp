// Fuzz target: the message box with any title, text, buttons mark-up and input line,
// and a few keys of the input's choosing before Esc, Esc and F10 end it. The text goes
// through "%s", or is the format itself with every '%' taken out, so no conversion ever
// lacks its argument. The answer is one the buttons allow, the screen is as it was before
// the call, every block it took is released, and the input copy ends inside its buffer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/msgbox.h"
#include "fuzz/fuzz_palmtop.h"
#include "lxsim/heap.h"
#include "platform/vor.h"

namespace
{

enum {
    HAS_TITLE = 1,
    HAS_TEXT = 2,
    TEXT_AS_ARGUMENT = 4,
    HAS_INPUT = 8,
    HAS_BUTTONS = 16,
    MAX_FUZZ_KEYS = 6,
    INPUT_ROOM = 4096, // more than any input line on a 16-bit wide dialog can hold
};

std::vector<std::string> Pieces(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back().push_back((char)data[i]);
    pieces.resize(4);
    return pieces;
}

int ButtonFields(const std::string& buttons)
{
    if (buttons.empty())
        return 0;
    int fields = 1;
    for (char ch : buttons)
        fields += ch == '|';
    return fields < vor::MSG_MAX_BUTTONS ? fields : vor::MSG_MAX_BUTTONS;
}

// The keys of the input's fourth piece (little-endian pairs, no 0), then Esc, Esc and F10.
std::vector<uint16_t> KeysOf(const std::string& piece)
{
    std::vector<uint16_t> keys;
    for (size_t i = 0; i + 1 < piece.size() && keys.size() < MAX_FUZZ_KEYS; i += 2) {
        uint16_t key = (uint16_t)((uint8_t)piece[i] | ((uint8_t)piece[i + 1] << 8));
        if (key != 0)
            keys.push_back(key);
    }
    keys.insert(keys.end(), {0x011B, 0x011B, 0x4400});
    return keys;
}

// The message box called as the flags say: with or without a title, text, buttons and an
// input line; the text through "%s" or as the format with its '%' taken out.
int16_t CallMessageBox(uint8_t flags, const std::string& title, const std::string& text,
                       const std::string& buttons, char* input)
{
    std::string format = text;
    if (!(flags & TEXT_AS_ARGUMENT))
        format.erase(std::remove(format.begin(), format.end(), '%'), format.end());
    const char* titleArg = (flags & HAS_TITLE) ? title.c_str() : nullptr;
    const char* buttonsArg = (flags & HAS_BUTTONS) ? buttons.c_str() : nullptr;
    if (!(flags & HAS_TEXT))
        return vor::MessageBox(titleArg, nullptr, input, buttonsArg);
    if (flags & TEXT_AS_ARGUMENT)
        return vor::MessageBox(titleArg, "%s", input, buttonsArg, text.c_str());
    return vor::MessageBox(titleArg, format.c_str(), input, buttonsArg);
}

// The whole screen comes back, the band under the function-key bar included (a long F1
// label runs on to the left of the bar's first box).
void CheckScreenPutBack(const lxsim::Lcd& before, const lxsim::Lcd& after)
{
    if (before.bits == after.bits)
        return;
    int x1 = 640, y1 = 200, x2 = -1, y2 = -1, changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            if (before.Get(x, y) != after.Get(x, y)) {
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x);
                y2 = std::max(y2, y), ++changed;
            }
    fuzz::Finding("the box did not put the screen back: %d pixels in (%d, %d)-(%d, %d)\n", changed,
                  x1, y1, x2, y2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    uint8_t flags = data[0];
    std::vector<std::string> piece = Pieces(data + 1, size - 1);
    std::string title = piece[0], text = piece[1], buttons = piece[2];

    lxsim::Machine& machine = fuzz::Boot(200, true);
    if (!vor::VorInit(1))
        fuzz::Finding("VorInit failed\n");
    machine.keyboard.Script(KeysOf(piece[3]));
    for (size_t i = 0; i < machine.lcd.bits.size(); ++i)
        machine.lcd.bits[i] = (uint8_t)(i * 13 + flags);
    lxsim::Lcd before = machine.lcd;
    size_t heapBefore = lxsim::Heap().inUse;

    char* input = nullptr;
    if (flags & HAS_INPUT) {
        input = (char*)std::malloc(INPUT_ROOM);
        std::memset(input, 0x5A, INPUT_ROOM);
    }
    int16_t answer = CallMessageBox(flags, title, text, buttons, input);

    int fields = (flags & HAS_BUTTONS) ? ButtonFields(buttons) : 0;
    FUZZ_CHECK(answer == vor::DR_OK || answer == vor::DR_CANCEL || (answer >= 0 && answer < fields),
               "answer %d with %d buttons\n", answer, fields);
    FUZZ_CHECK(lxsim::Heap().inUse == heapBefore, "%zu bytes still held after the box\n",
               lxsim::Heap().inUse - heapBefore);
    CheckScreenPutBack(before, machine.lcd);
    FUZZ_CHECK(machine.lcd.graphicsMode);
    if (input) {
        FUZZ_CHECK(std::memchr(input, 0, INPUT_ROOM) != nullptr);
        std::free(input);
    }
    return 0;
}
