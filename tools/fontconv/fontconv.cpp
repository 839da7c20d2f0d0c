// fontconv: converts two public-domain bitmap fonts into the ROM font tables of the emulated
// palmtop's graphics service (lxsim/font_data.cpp). Run by hand; the build needs no font package.
//
// Sources (Debian 12 packages):
//   8 x 8   (0808h): console-setup-linux, /usr/share/consolefonts/Uni2-VGA8.psf.gz, a PSF1 font
//                    with a Unicode table. Glyphs are placed at code page 437 positions by looking
//                    up each CP437 character's Unicode value in that table (00h-1Fh as the PC's
//                    graphic characters, 20h-7Eh ASCII).
//   10 x 11 (0A0Bh): xfonts-base, /usr/share/fonts/X11/misc/8x13.pcf.gz (misc-fixed 8x13 in
//                    its ISO 10646 encoding, public domain), read as BDF (pcf2bdf). Glyphs are
//                    placed at code page 437 positions by each CP437 character's Unicode value,
//                    as in the 8 x 8 font. Rows 2 to 12 of the 13-row cell are kept (the top two
//                    rows only carry accents on capitals); the 8-pixel glyph sits one pixel in
//                    from the left of the 10-pixel cell.
//
// One code page for both: DOS texts on the palmtop (names in APPMGR.DAT among them) are bytes
// of the PC's code page 437, so a byte such as 84h must be the same letter whichever font
// draws it.
//
// Re-run:
//   cmake --build <build> --target fontconv
//   <build>/tools/fontconv/fontconv /usr/share/consolefonts/Uni2-VGA8.psf.gz
//       /usr/share/fonts/X11/misc/8x13.pcf.gz lxsim/font_data.cpp   (one line)
// Uni2-VGA8 has no glyph for 9Eh, A9h, ECh, EFh and F0h; those stay blank (the tool says so).
// A .gz PSF is read through "gzip -dc", a .pcf or .pcf.gz through "pcf2bdf"; a .bdf is read as is.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Unicode value of every code page 437 character; 00h is the blank glyph.
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Where the PSF font draws a CP437 character under a neighbouring Unicode value.
const std::map<uint16_t, uint16_t> kCp437Alternatives = {
    {0x25BA, 0x25B6}, // black right-pointing pointer -> triangle
    {0x25C4, 0x25C0}, // black left-pointing pointer -> triangle
};

constexpr int kSmallHeight = 8;
constexpr int kLargeWidth = 10, kLargeHeight = 11;
constexpr int kBdfFirstRow = 2; // of the 13-row misc-fixed cell
constexpr int kBdfCellRows = 13;

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "fontconv: %s\n", message.c_str());
    std::exit(1);
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string ShellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The file's bytes, or a filter command's output when a command is given.
std::vector<uint8_t> ReadAll(const std::string& path, const std::string& filter)
{
    FILE* f = filter.empty() ? std::fopen(path.c_str(), "rb")
                             : popen((filter + " " + ShellQuote(path)).c_str(), "r");
    if (!f)
        Fail("cannot read " + path);
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    int status = filter.empty() ? std::fclose(f) : pclose(f);
    if (status != 0)
        Fail("reading " + path + " failed" + (filter.empty() ? "" : " (through " + filter + ")"));
    return bytes;
}

// The entry for CP437 position code in a table keyed by Unicode value, or else the entry of
// the character's alternative; table.end() when neither is there.
template <typename Table> typename Table::const_iterator FindForCp437(const Table& table, int code)
{
    auto it = table.find(kCp437[code]);
    if (it == table.end() && kCp437Alternatives.count(kCp437[code]))
        it = table.find(kCp437Alternatives.at(kCp437[code]));
    return it;
}

// 8 x 8 glyphs at CP437 positions, from a PSF1 font with a Unicode table.
std::array<std::array<uint8_t, kSmallHeight>, 256> ConvertPsf(const std::string& path)
{
    std::vector<uint8_t> psf = ReadAll(path, EndsWith(path, ".gz") ? "gzip -dc" : "");
    if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04)
        Fail(path + " is not a PSF1 font");
    const int mode = psf[2], charSize = psf[3];
    const size_t glyphCount = (mode & 0x01) ? 512 : 256;
    if (!(mode & 0x02))
        Fail(path + " has no Unicode table");
    if (charSize != kSmallHeight)
        Fail(path + " is not 8 pixels high");
    const size_t tableStart = 4 + glyphCount * charSize;
    if (psf.size() < tableStart)
        Fail(path + " is truncated");

    // Unicode table: per glyph, little-endian values up to FFFFh; FFFEh starts sequences,
    // which name combined forms and are skipped.
    std::map<uint16_t, size_t> glyphOf;
    size_t pos = tableStart;
    for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos + 2 > psf.size())
                Fail(path + ": Unicode table is truncated");
            uint16_t u = (uint16_t)(psf[pos] | psf[pos + 1] << 8);
            pos += 2;
            if (u == 0xFFFF)
                break;
            if (u == 0xFFFE)
                inSequence = true;
            else if (!inSequence)
                glyphOf.emplace(u, glyph);
        }
    }

    std::array<std::array<uint8_t, kSmallHeight>, 256> out{};
    for (int code = 0; code < 256; ++code) {
        auto it = FindForCp437(glyphOf, code);
        if (it == glyphOf.end()) {
            if (code != 0)
                std::fprintf(stderr, "fontconv: no 8x8 glyph for %02Xh (U+%04X), left blank\n",
                             code, kCp437[code]);
            continue;
        }
        for (int row = 0; row < kSmallHeight; ++row)
            out[code][row] = psf[4 + it->second * charSize + row];
    }
    return out;
}

using LargeGlyph = std::array<uint16_t, kLargeHeight>;

// A BDF glyph's bounding box: its size and its offset from the origin.
struct BdfBox {
    int width = 0, height = 0, x = 0, y = 0;
};

// The rows of one BDF glyph after its BITMAP line, placed in the 10 x 11 cell.
LargeGlyph ReadBdfBitmap(std::istream& in, const std::string& path, int fontAscent,
                         const BdfBox& box)
{
    // The glyph's top row lies (ascent - (y + height)) rows below the cell's top.
    const int top = fontAscent - (box.y + box.height);
    LargeGlyph glyph{};
    std::string line;
    for (int r = 0; r < box.height; ++r) {
        if (!std::getline(in, line))
            Fail(path + ": glyph bitmap is truncated");
        unsigned long bits = std::strtoul(line.c_str(), nullptr, 16);
        const int hexDigits = (int)line.find_first_not_of("0123456789abcdefABCDEF");
        const int bitCount = (hexDigits < 0 ? (int)line.size() : hexDigits) * 4;
        const int cellRow = top + r - kBdfFirstRow;
        if (cellRow < 0 || cellRow >= kLargeHeight || top + r >= kBdfCellRows)
            continue;
        for (int c = 0; c < box.width; ++c) {
            const int cellX = 1 + box.x + c; // one pixel in from the cell's left
            if (cellX < 0 || cellX >= kLargeWidth)
                continue;
            if (bits >> (bitCount - 1 - c) & 1)
                glyph[cellRow] |= (uint16_t)(0x8000 >> cellX);
        }
    }
    return glyph;
}

// Every glyph of a BDF font by its encoding (its Unicode value).
std::map<int, LargeGlyph> ReadBdfGlyphs(std::istream& in, const std::string& path)
{
    std::map<int, LargeGlyph> byUnicode;
    int fontAscent = -1;
    int encoding = -1;
    BdfBox box;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "FONT_ASCENT") {
            words >> fontAscent;
        } else if (key == "ENCODING") {
            words >> encoding;
        } else if (key == "BBX") {
            words >> box.width >> box.height >> box.x >> box.y;
        } else if (key == "BITMAP") {
            if (fontAscent < 0)
                Fail(path + ": no FONT_ASCENT before the glyphs");
            LargeGlyph glyph = ReadBdfBitmap(in, path, fontAscent, box);
            if (encoding >= 0)
                byUnicode[encoding] = glyph;
            encoding = -1;
        }
    }
    return byUnicode;
}

// 10 x 11 glyphs (16-bit rows, bit 15 leftmost) at CP437 positions, from the misc-fixed
// 8x13 BDF in its Unicode encoding.
std::array<LargeGlyph, 256> ConvertBdf(const std::string& path)
{
    std::string filter = EndsWith(path, ".bdf") ? "" : "pcf2bdf";
    std::vector<uint8_t> raw = ReadAll(path, filter);
    std::istringstream in(std::string(raw.begin(), raw.end()));
    std::map<int, LargeGlyph> byUnicode = ReadBdfGlyphs(in, path);

    std::array<LargeGlyph, 256> out{};
    int converted = 0;
    for (int code = 1; code < 256; ++code) {
        auto it = FindForCp437(byUnicode, code);
        if (it == byUnicode.end()) {
            std::fprintf(stderr, "fontconv: no 8x13 glyph for %02Xh (U+%04X), left blank\n", code,
                         kCp437[code]);
            continue;
        }
        out[code] = it->second;
        ++converted;
    }
    if (converted == 0)
        Fail(path + ": no glyphs found");
    return out;
}

std::string Describe(int code)
{
    char buffer[40];
    if (code >= 0x21 && code <= 0x7E && code != '\\' && code != '*' && code != '/')
        std::snprintf(buffer, sizeof buffer, "%02Xh '%c'", code, code);
    else
        std::snprintf(buffer, sizeof buffer, "%02Xh U+%04X", code, kCp437[code]);
    return buffer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: fontconv PSF1-FONT[.gz] MISC-FIXED-8x13.{bdf,pcf,pcf.gz} OUT.cpp\n");
        return 2;
    }
    auto small = ConvertPsf(argv[1]);
    auto large = ConvertBdf(argv[2]);

    FILE* out = std::fopen(argv[3], "w");
    if (!out)
        Fail(std::string("cannot write ") + argv[3]);
    std::fprintf(out, "// Generated by tools/fontconv; do not edit. The ROM fonts' glyph rows.\n"
                      "// 0808h: Uni2-VGA8.psf (console-setup-linux) at code page 437 positions.\n"
                      "// 0A0Bh: misc-fixed 8x13 ISO 10646 (xfonts-base), rows 2-12, one pixel in, "
                      "at code page 437 positions.\n"
                      "#include \"lxsim/fonts.h\"\n\nnamespace lxsim {\n\n");
    std::fprintf(out, "// 256 glyphs x 8 rows, one byte per row, most significant bit leftmost.\n");
    std::fprintf(out, "const uint8_t kRomFont0808Glyphs[256 * 8] = {\n");
    for (int code = 0; code < 256; ++code) {
        std::fprintf(out, "    ");
        for (int row = 0; row < kSmallHeight; ++row)
            std::fprintf(out, "0x%02X,%s", small[code][row], row + 1 < kSmallHeight ? " " : "");
        std::fprintf(out, " // %s\n", Describe(code).c_str());
    }
    std::fprintf(out, "};\n\n");
    std::fprintf(out,
                 "// 256 glyphs x 11 rows, two bytes per row (big-endian), bit 15 leftmost.\n");
    std::fprintf(out, "const uint8_t kRomFont0A0BGlyphs[256 * 11 * 2] = {\n");
    for (int code = 0; code < 256; ++code) {
        std::fprintf(out, "    // %s\n    ", Describe(code).c_str());
        for (int row = 0; row < kLargeHeight; ++row)
            std::fprintf(out, "0x%02X, 0x%02X,%s", large[code][row] >> 8, large[code][row] & 0xFF,
                         row + 1 < kLargeHeight ? " " : "\n");
    }
    std::fprintf(out, "};\n\n} // namespace lxsim\n");
    if (std::fclose(out) != 0)
        Fail(std::string("writing ") + argv[3] + " failed");
    return 0;
}
