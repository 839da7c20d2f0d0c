// The contact sheet's picture: every application's icon with its slot and name under it,
// built-in icons and missing ones marked, one section per table, in one-bit rows. sheet
// writes it as a PNG; the web page offers the same picture.
#include <algorithm>
#include <cstdio>
#include <string>

#include "appdata/pixels.h"
#include "common/counted.h"
#include "workshop/workshop_outputs.h"
#include "lxsim/fonts.h"

namespace workshop
{

namespace
{

constexpr int kColumns = 6;
constexpr int kGlyph = 8; // the 8 x 8 ROM font, code page 437 like the names
constexpr int kLabelChars = 18;
constexpr int kMargin = 8;

// The sheet's rows without a Bitmap's header: a sheet of many tables may be taller than the
// header's 16-bit height.
class Canvas
{
  public:
    Canvas(int width, int height)
        : width_(width), height_(height), rowBytes_((width + 7) / 8),
          bits_((size_t)rowBytes_ * height, 0)
    {
    }
    void Ink(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            bits_[(size_t)y * rowBytes_ + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    }
    void Text(int x, int y, const std::string& text)
    {
        for (size_t i = 0; i < text.size(); ++i)
            for (int row = 0; row < kGlyph; ++row) {
                uint8_t bits = lxsim::kRomFont0808Glyphs[(unsigned char)text[i] * 8 + row];
                for (int col = 0; col < kGlyph; ++col)
                    if (bits & (0x80 >> col))
                        Ink(x + (int)i * kGlyph + col, y + row);
            }
    }
    // Each ink pixel of the icon as a block of scale x scale.
    void Icon(int x, int y, const BitmapBytes& icon, int scale)
    {
        const vor::Bitmap* bitmap = AsBitmap(icon);
        int w = BitmapWidthOf(icon), h = BitmapHeightOf(icon);
        for (int iy = 0; iy < h; ++iy)
            for (int ix = 0; ix < w; ++ix)
                if (vor::BitmapPixel(bitmap, (int16_t)ix, (int16_t)iy))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            Ink(x + ix * scale + dx, y + iy * scale + dy);
    }
    // A box's outline with its two diagonals: the place of an icon that is missing.
    void Crossed(int x, int y, int w, int h)
    {
        for (int i = 0; i < w; ++i) {
            Ink(x + i, y);
            Ink(x + i, y + h - 1);
            Ink(x + i, y + i * (h - 1) / std::max(1, w - 1));
            Ink(x + i, y + (h - 1) - i * (h - 1) / std::max(1, w - 1));
        }
        for (int j = 0; j < h; ++j) {
            Ink(x, y + j);
            Ink(x + w - 1, y + j);
        }
    }
    common::OneBitPicture Picture() const { return common::OneBitPicture{width_, height_, bits_}; }

  private:
    int width_, height_, rowBytes_;
    std::vector<uint8_t> bits_;
};

// A section of the sheet: its header line, then its icons in rows of kColumns. The first
// section's second line is the note on built-in icons; the others leave it blank.
struct Layout {
    int scale, cellWidth, cellHeight;
    static constexpr int kHeaderHeight = 3 * (kGlyph + 2);
    int Rows(const WorkshopTable& table) const
    {
        return std::max(1, ((int)table.apps.size() + kColumns - 1) / kColumns);
    }
    int Height(const WorkshopTable& table) const
    {
        return kHeaderHeight + Rows(table) * cellHeight;
    }
};

std::string Header(const WorkshopTable& table)
{
    if (table.loose)
        return "loose icon files: " + std::to_string(table.count);
    return table.file.filename().string() + ": " + common::Counted(table.count, "application") +
           ", " + common::Counted(table.records, "icon record");
}

void DrawSection(Canvas& canvas, const Layout& layout, const WorkshopTable& table, int top)
{
    const int scale = layout.scale;
    canvas.Text(kMargin, top, Header(table));
    const int cells = top + Layout::kHeaderHeight;
    for (int i = 0; i < (int)table.apps.size(); ++i) {
        const WorkshopApp& app = table.apps[(size_t)i];
        int x = kMargin + (i % kColumns) * layout.cellWidth;
        int y = cells + (i / kColumns) * layout.cellHeight;
        int iconX = x + (layout.cellWidth - kMargin - 44 * scale) / 2;
        if (app.icon.empty())
            canvas.Crossed(iconX, y, 44 * scale, 32 * scale);
        else
            canvas.Icon(iconX, y, app.icon, scale);
        char slot[8];
        std::snprintf(slot, sizeof slot, "%2d ", app.slot);
        std::string label = !app.looseFile.empty() ? app.rawName : slot + app.Shown();
        canvas.Text(x, y + 32 * scale + 2, label.substr(0, kLabelChars));
        std::string mark = app.source == IconSource::Builtin
                               ? "built-in " + std::to_string(app.number)
                           : app.source == IconSource::None ? "no icon"
                                                            : "";
        canvas.Text(x, y + 32 * scale + 2 + kGlyph + 2, mark.substr(0, kLabelChars));
    }
}

} // namespace

common::OneBitPicture SheetPicture(const std::vector<WorkshopTable>& tables, int scale)
{
    Layout layout;
    layout.scale = scale;
    layout.cellWidth = std::max(44 * scale, kLabelChars * kGlyph) + kMargin;
    layout.cellHeight = 32 * scale + 3 * (kGlyph + 2) + kMargin;
    int height = kMargin;
    for (const WorkshopTable& table : tables)
        height += layout.Height(table);
    Canvas canvas(kMargin + kColumns * layout.cellWidth, height);
    canvas.Text(kMargin, kMargin + kGlyph + 2, std::string("(") + kBuiltinNote + ")");
    int top = kMargin;
    for (const WorkshopTable& table : tables) {
        DrawSection(canvas, layout, table, top);
        top += layout.Height(table);
    }
    return canvas.Picture();
}

} // namespace workshop
