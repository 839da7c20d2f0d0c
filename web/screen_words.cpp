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

// The state a mode switch starts from: no texts, the pen at the corner, the default font.
void Reset()
{
    runs.clear();
    saved.clear();
    penX = penY = 0;
    rule = 0;
    font = kDefaultFont;
}

// Every text the image meets: one that reaches past it is taken away whole by what covers
// the image's place, and comes back whole with it.
void GetImage(const vor::Regs& regs, int left, int top)
{
    std::vector<Run>& under = saved[regs.esdi];
    under.clear();
    for (const Run& run : runs)
        if (Overlaps(run, left, top, (int16_t)regs.si, (int16_t)regs.bp))
            under.push_back(run);
}

void PutImage(const vor::Regs& regs, uint8_t pictureRule, int left, int top)
{
    const uint8_t* bitmap = static_cast<const uint8_t*>(regs.esdi);
    if (!bitmap)
        return;
    // The bitmap's header: two words, then its width and height in pixels (little-endian).
    const int width = bitmap[4] | bitmap[5] << 8, height = bitmap[6] | bitmap[7] << 8;
    if (pictureRule == kXor) // the picture's own rule, in AL
        return;
    Erase(left, top, left + width - 1, top + height - 1);
    auto back = saved.find(regs.esdi);
    if (back != saved.end())
        runs.insert(runs.end(), back->second.begin(), back->second.end());
}

void Text(const vor::Regs& regs, int left, int top)
{
    const char* text = static_cast<const char*>(regs.esdi);
    if (!text)
        return;
    Run run{left, top, left + (int)strlen(text) * (font >> 8) - 1, top + (font & 0xFF) - 1, text};
    Erase(run.left, run.top, run.right, run.bottom);
    if (run.text.find_first_not_of(' ') != std::string::npos)
        runs.push_back(run);
}

void SelectFont(const vor::Regs& regs)
{
    auto known = fontsByReference.find(regs.di);
    if (known != fontsByReference.end())
        font = known->second;
}

// The texts inside the rectangle from the pen to (cx, dx) move with it; those it moves out
// of it are gone.
void Scroll(const vor::Regs& regs, uint8_t direction, int cx, int dx)
{
    const int left = std::min(penX, cx), right = std::max(penX, cx);
    const int top = std::min(penY, dx), bottom = std::max(penY, dx);
    const int by = direction == kScrollUp     ? -(int)regs.di
                   : direction == kScrollDown ? (int)regs.di
                                              : 0;
    if (by == 0)
        return;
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
}

// Each call of the graphics service, seen before it is passed on: a dispatch by function.
void Watch(void*, vor::Regs& regs)
{
    const uint8_t function = (uint8_t)(regs.ax >> 8), value = (uint8_t)regs.ax;
    const int cx = (int16_t)regs.cx, dx = (int16_t)regs.dx;
    switch (function) {
    case vor::GFX_FN_SET_MODE:
        Reset();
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
    case vor::GFX_FN_GET_IMAGE:
        GetImage(regs, cx, dx);
        break;
    case vor::GFX_FN_PUT_IMAGE:
        PutImage(regs, value, cx, dx);
        break;
    case vor::GFX_FN_TEXT:
        Text(regs, cx, dx);
        break;
    case vor::GFX_FN_SELECT_FONT:
        SelectFont(regs);
        break;
    case vor::GFX_FN_SCROLL:
        Scroll(regs, value, cx, dx);
        break;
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
    Reset();
    fontsByReference.clear();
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
