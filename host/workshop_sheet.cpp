// glyfkeep sheet: a contact sheet of an APPMGR.DAT, every application's icon with its slot
// and name under it, in the LCD's colours (or black on white), as one PNG. Built-in icons
// and missing ones are marked as such.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/icon_files.h"
#include "host/image_io.h"
#include "host/workshop.h"
#include "host/workshop_table.h"
#include "lxsim/fonts.h"

namespace host
{

namespace fs = std::filesystem;

namespace
{

constexpr int kColumns = 6;
constexpr int kGlyph = 8; // the 8 x 8 ROM font, code page 437 like the names
constexpr int kLabelChars = 18;
constexpr int kMargin = 8;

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
        int w = BitmapWidthOf(icon), h = BitmapHeightOf(icon), rowBytes = (w + 7) / 8;
        for (int iy = 0; iy < h; ++iy)
            for (int ix = 0; ix < w; ++ix)
                if (icon[8 + (size_t)iy * rowBytes + ix / 8] & (0x80 >> (ix % 8)))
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
    bool Write(FILE* out, bool mono) const
    {
        return WriteOneBitPng(bits_.data(), width_, height_, rowBytes_, out, mono);
    }

  private:
    int width_, height_, rowBytes_;
    std::vector<uint8_t> bits_;
};

} // namespace

int RunSheet(const SheetRequest& request)
{
    std::string error;
    std::optional<WorkshopTable> table =
        LoadWorkshopTable(request.table.file, request.table.drive, request.table.model, error);
    if (!table) {
        WorkshopError("sheet", error);
        return WORKSHOP_REFUSED;
    }
    const int scale = request.scale;
    const int cellWidth = std::max(44 * scale, kLabelChars * kGlyph) + kMargin;
    const int cellHeight = 32 * scale + 3 * (kGlyph + 2) + kMargin;
    const int count = (int)table->apps.size();
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const int top = 3 * (kGlyph + 2) + kMargin;
    Canvas canvas(kMargin + kColumns * cellWidth, top + rows * cellHeight);
    canvas.Text(kMargin, kMargin,
                table->file.filename().string() + ": " + std::to_string(count) + " applications, " +
                    std::to_string(table->records) + " icon records");
    canvas.Text(kMargin, kMargin + kGlyph + 2, std::string("(") + kBuiltinNote + ")");
    for (int i = 0; i < count; ++i) {
        const WorkshopApp& app = table->apps[(size_t)i];
        int x = kMargin + (i % kColumns) * cellWidth, y = top + (i / kColumns) * cellHeight;
        int iconX = x + (cellWidth - kMargin - 44 * scale) / 2;
        if (app.icon.empty())
            canvas.Crossed(iconX, y, 44 * scale, 32 * scale);
        else
            canvas.Icon(iconX, y, app.icon, scale);
        char slot[8];
        std::snprintf(slot, sizeof slot, "%2d ", app.slot);
        canvas.Text(x, y + 32 * scale + 2, (slot + app.Shown()).substr(0, kLabelChars));
        std::string mark = app.source == IconSource::Builtin
                               ? "built-in " + std::to_string(app.number)
                           : app.source == IconSource::None ? "no icon"
                                                            : "";
        canvas.Text(x, y + 32 * scale + 2 + kGlyph + 2, mark.substr(0, kLabelChars));
    }
    if (!WriteFileWhole(request.out, request.force, error,
                        [&](FILE* out) { return canvas.Write(out, request.mono); })) {
        WorkshopError("sheet", error);
        return WORKSHOP_REFUSED;
    }
    // Written to the standard output, the picture is the output and the note goes aside.
    std::fprintf(request.out == "-" ? stderr : stdout, "wrote %s (%d icons)\n",
                 OutputName(request.out).c_str(), count);
    return WORKSHOP_DONE;
}

} // namespace host
