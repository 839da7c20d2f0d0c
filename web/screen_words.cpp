// The texts on the emulated screen, kept from the graphics service's calls (web/screen_words.h).
#include "web/screen_words.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "seam/int5f.h"

namespace web
{

namespace
{

// A text as drawn: its cells' rectangle (inclusive) and its bytes.
struct Run {
    int left, top, right, bottom;
    std::string text;
};

constexpr uint16_t kDefaultFont = 0x0A0B; // 10 x 11, the service's font after a mode switch
constexpr uint8_t kSolid = 1, kPattern = 2;
constexpr uint8_t kXor = 3;
constexpr uint8_t kScrollUp = 2, kScrollDown = 3;

vor::InterruptBinding service = {};
std::vector<Run> runs;
std::map<const void*, std::vector<Run>> saved; // the texts under each image taken, by its buffer
std::map<uint16_t, uint16_t> fontsByReference; // function 10h's answers: reference to font id
int penX = 0, penY = 0;
uint8_t rule = 0;
uint16_t font = kDefaultFont;

bool Overlaps(const Run& run, int left, int top, int right, int bottom)
{
    return run.left <= right && left <= run.right && run.top <= bottom && top <= run.bottom;
}

bool Inside(const Run& run, int left, int top, int right, int bottom)
{
    return run.left >= left && run.right <= right && run.top >= top && run.bottom <= bottom;
}

void Erase(int left, int top, int right, int bottom)
{
    std::erase_if(
        runs, [&](const Run& run) { return Overlaps(run, left, top, right, bottom); });
}

void Watch(void*, vor::Regs& regs)
{
    const uint8_t function = (uint8_t)(regs.ax >> 8), value = (uint8_t)regs.ax;
    const int cx = (int16_t)regs.cx, dx = (int16_t)regs.dx;
    switch (function) {
    case vor::GFX_FN_SET_MODE:
        runs.clear();
        saved.clear();
        penX = penY = 0;
        rule = 0;
        font = kDefaultFont;
        break;
    case vor::GFX_FN_MOVE_TO:
        penX = cx;
        penY = dx;
        break;
    case vor::GFX_FN_SET_RULE:
        rule = value;
        break;
    case vor::GFX_FN_BOX:
        // A filled box covers what was there; an inverting one (a selection) leaves it legible.
        if ((value == kSolid || value == kPattern) && rule != kXor)
            Erase(std::min(penX, cx), std::min(penY, dx), std::max(penX, cx), std::max(penY, dx));
        break;
    case vor::GFX_FN_GET_IMAGE: {
        // Every text the image meets: one that reaches past it is taken away whole by what
        // covers the image's place, and comes back whole with it.
        std::vector<Run>& under = saved[regs.esdi];
        under.clear();
        for (const Run& run : runs)
            if (Overlaps(run, cx, dx, (int16_t)regs.si, (int16_t)regs.bp))
                under.push_back(run);
        break;
    }
    case vor::GFX_FN_PUT_IMAGE: {
        const uint8_t* bitmap = static_cast<const uint8_t*>(regs.esdi);
        if (!bitmap)
            break;
        // The bitmap's header: two words, then its width and height in pixels (little-endian).
        const int width = bitmap[4] | bitmap[5] << 8, height = bitmap[6] | bitmap[7] << 8;
        if (value == kXor) // the picture's own rule, in AL
            break;
        Erase(cx, dx, cx + width - 1, dx + height - 1);
        auto back = saved.find(regs.esdi);
        if (back != saved.end())
            runs.insert(runs.end(), back->second.begin(), back->second.end());
        break;
    }
    case vor::GFX_FN_TEXT: {
        const char* text = static_cast<const char*>(regs.esdi);
        if (!text)
            break;
        Run run{cx, dx, cx + (int)strlen(text) * (font >> 8) - 1, dx + (font & 0xFF) - 1, text};
        Erase(run.left, run.top, run.right, run.bottom);
        if (run.text.find_first_not_of(' ') != std::string::npos)
            runs.push_back(run);
        break;
    }
    case vor::GFX_FN_SELECT_FONT: {
        auto known = fontsByReference.find(regs.di);
        if (known != fontsByReference.end())
            font = known->second;
        break;
    }
    case vor::GFX_FN_SCROLL: {
        const int left = std::min(penX, cx), right = std::max(penX, cx);
        const int top = std::min(penY, dx), bottom = std::max(penY, dx);
        const int by = value == kScrollUp ? -(int)regs.di : value == kScrollDown ? (int)regs.di : 0;
        if (by == 0)
            break;
        std::vector<Run> moved;
        std::erase_if(runs, [&](const Run& run) {
            if (!Overlaps(run, left, top, right, bottom))
                return false;
            Run shifted = run;
            shifted.top += by;
            shifted.bottom += by;
            if (Inside(shifted, left, top, right, bottom))
                moved.push_back(shifted);
            return true;
        });
        runs.insert(runs.end(), moved.begin(), moved.end());
        break;
    }
    default:
        break;
    }
    const uint16_t asked = regs.cx;
    vor::CallBinding(service, regs);
    if (function == vor::GFX_FN_GET_FONT && regs.ax != 0)
        fontsByReference[regs.ax] = asked;
}

} // namespace

void ScreenWordsWatch()
{
    runs.clear();
    saved.clear();
    fontsByReference.clear();
    penX = penY = 0;
    rule = 0;
    font = kDefaultFont;
    service = vor::SetInt5F({Watch, nullptr});
}

std::string ScreenWordsNow()
{
    std::vector<Run> shown = runs;
    std::sort(shown.begin(), shown.end(), [](const Run& a, const Run& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::string words;
    int lineTop = -1000, lineBottom = -1000;
    for (const Run& run : shown) {
        // Texts whose rows meet are one line of the screen.
        const bool sameLine = run.top <= lineBottom && lineTop <= run.bottom;
        size_t first = run.text.find_first_not_of(' ');
        size_t last = run.text.find_last_not_of(' ');
        std::string text = run.text.substr(first, last - first + 1);
        if (!words.empty())
            words += sameLine ? " " : " | ";
        words += text;
        if (!sameLine) {
            lineTop = run.top;
            lineBottom = run.bottom;
        }
    }
    return words;
}

} // namespace web
