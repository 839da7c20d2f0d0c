// Fixed-cell fonts and hot-key labels: the FontOps table with its default routines, and
// the label calls that measure, draw, strip and decode a label's '&' hot-key marker.
// Labels go through the table so that every item measures text the way it is drawn.
#include "ui/font.h"

#include <string.h>

namespace vor
{

FontOps fontOps = {FontDrawText, FontTextWidth, FontHeight};

void FontReset()
{
    fontOps = FontOps{FontDrawText, FontTextWidth, FontHeight};
}

namespace
{

const char kAmpersandText[] = "&";

// The PC keyboard's scan codes of the letter keys A..Z: the high byte of Alt+letter.
const uint8_t kLetterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

} // namespace

int16_t FontDrawText(int16_t x, int16_t y, uint16_t rule, FontId font, const char* text)
{
    GfxBegin();
    GfxSetRule(rule);
    GfxSetFont(font);
    GfxText(x, y, text);
    GfxEnd();
    // The default measure, not slot 2: the width drawn is this renderer's own.
    return FontTextWidth(font, text);
}

int16_t FontTextWidth(FontId font, const char* text)
{
    uint16_t count = (uint16_t)strlen(text);
    return (int16_t)(uint16_t)(count * (uint16_t)FontCharWidth(font));
}

int16_t FontHeight(FontId font)
{
    return FontCharHeight(font);
}

int16_t LabelWidth(FontId font, const char* label)
{
    int16_t width = fontOps.width(font, label);
    // The marker is not shown; only one is taken off, as the label is drawn with one hidden.
    if (strchr(label, '&'))
        width = (int16_t)(width - fontOps.width(font, kAmpersandText));
    return width;
}

void DrawLabel(int16_t x, int16_t y, uint16_t rule, FontId font, const char* label)
{
    char work[LABEL_MAX + 1];
    // Counted only up to one past the limit: a long label is refused without reading all of it.
    size_t length = 0;
    while (length <= LABEL_MAX && label[length])
        ++length;
    if (length > LABEL_MAX)
        return;

    int16_t underlineY = (int16_t)(y + fontOps.height(font));
    memcpy(work, label, length + 1);

    // The marker is looked for before 13h becomes '&', so a literal ampersand never marks.
    char* marker = strchr(work, '&');
    for (char* p = work; *p; ++p)
        if (*p == LABEL_AMPERSAND)
            *p = '&';

    int16_t markerX = 0;
    if (marker) {
        *marker = '\0';
        markerX = fontOps.width(font, work);
        memmove(marker, marker + 1, strlen(marker + 1) + 1);
    }

    fontOps.draw(x, y, rule, font, work);

    if (marker) {
        int16_t cellWidth = fontOps.width(font, kAmpersandText);
        int16_t x1 = (int16_t)(x + markerX);
        GfxLine(x1, underlineY, (int16_t)(x1 + cellWidth - 1), underlineY);
    }
}

char* StripLabel(char* destination, const char* label)
{
    char* out = destination;
    char* afterLastNonBlank = nullptr;
    for (const char* in = label; *in; ++in) {
        char c = *in;
        if (c == '&')
            continue;
        if (c == LABEL_AMPERSAND)
            c = '&';
        *out++ = c;
        if (c != ' ')
            afterLastNonBlank = out;
    }
    // Trailing blanks go, unless the copy is nothing but blanks.
    *(afterLastNonBlank ? afterLastNonBlank : out) = '\0';
    return destination;
}

const char* LabelHotMark(const char* label)
{
    const char* marker = label ? strchr(label, '&') : nullptr;
    return marker ? marker + 1 : nullptr;
}

KeyCode HotKeyCode(char ch)
{
    char c = ch;
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    if (c == '0')
        return KEY_ALT_0;
    if (c >= '1' && c <= '9')
        return (KeyCode)(KEY_ALT_1 + (KeyCode)((c - '1') << 8));
    if (c >= 'A' && c <= 'Z')
        return (KeyCode)(kLetterScanCodes[c - 'A'] << 8);
    return 0;
}

} // namespace vor
