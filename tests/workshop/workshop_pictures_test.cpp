// The workshop's picture reading: PNGs of every kind (grey, palette, colour, with alpha or a
// transparent colour, 1 to 16 bits, interlaced or not) made here with libpng and read as
// their pixels say, a PNG libpng gives up on refused in one line and one warned about read
// without a word, plain PBM, the standard input and a FIFO.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "workshop/icon_files.h"
#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"

namespace
{

namespace fs = std::filesystem;
using workshop::BitmapBytes;

// The icon every picture here shows: no symmetry that a scrambled row order could keep.
bool Ink(int x, int y)
{
    // The sum alone repeats every seven rows, and the diagonal breaks that repeat: at (2, 2) the
    // sum is 16, which leaves 2 and gives no ink, yet x == y inks it.
    return (x * 3 + y * 5) % 7 < 2 || x == y;
}

// The bytes the readers are held to, built from Ink without any workshop code, so that a fault in
// the readers cannot hide in the expectation.
BitmapBytes ExpectedIcon()
{
    // A row of 44 pixels takes 6 bytes, the last one half used, so the icon is 8 header bytes and
    // 6 * 32 = 192 of rows, 200 in all. The header fields are two bytes each, low byte first; the
    // high bytes stay 0 here.
    BitmapBytes icon(8 + 6 * 32, 0);
    icon[0] = icon[2] = 1;
    icon[4] = 44;
    icon[6] = 32;
    // The leftmost pixel is the highest bit: row 0 has ink at x = 0, 5 and 7, so its first byte is
    // 85h. The last pixel, x = 43, is bit 10h of the sixth byte; the four bits below it stay 0,
    // and a reader that left anything there would fail the comparison.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x)
            if (Ink(x, y))
                icon[8 + y * 6 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    return icon;
}

// One way of storing the same icon as a PNG. The values that pixel returns must match colorType in
// number and depth in range: WriteKind hands libpng bare row pointers, so a value too few per
// pixel would have it read past the end of a row.
struct PngKind {
    const char* name;
    int colorType, depth;
    bool interlaced;
    // The sample values of a pixel, before packing (one per channel).
    std::function<std::vector<int>(bool ink)> pixel;
    // Left empty for the kinds without a palette; WriteKind then writes no PLTE chunk.
    std::vector<png_color> palette = {};
    // One alpha value per palette entry, from the first on. Entries past the end of the list are
    // opaque, so {0} clears entry 0 alone.
    std::vector<png_byte> transparent = {}; // tRNS of a palette
};

// Appends one sample to a packed row. The bit count is used for depths below 8 alone and belongs
// to one row: the caller starts it at 0 for each, as every PNG row begins on a whole byte.
void PutSample(std::vector<png_byte>& row, int& bit, int depth, int value)
{
    // PNG stores 16-bit samples high byte first: 1000h goes in as 10h, 00h.
    if (depth == 16) {
        row.push_back((png_byte)(value >> 8));
        row.push_back((png_byte)value);
    } else if (depth == 8) {
        row.push_back((png_byte)value);
    } else {
        // A fresh zero byte at each byte boundary, for the samples to be ORed into. Depths 1, 2
        // and 4 divide 8, so no sample straddles two bytes.
        if (bit % 8 == 0)
            row.push_back(0);
        // The first sample takes the highest bits: at depth 2 with 2 bits used, the value 1 is
        // shifted by 8 - 2 - 2 = 4 and becomes 10h.
        row.back() |= (png_byte)(value << (8 - depth - bit % 8));
        bit += depth;
    }
}

// A 44 x 32 PNG of the icon, with text chunks; extra bytes come after its end.
bool WriteKind(const fs::path& file, const PngKind& kind)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    // With no error handler of our own, libpng reports an error by jumping back to the setjmp
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The rows and their pointers are made before setjmp. A jump back runs no destructors on its
    // way, but these vectors then still belong to this function and are freed by its return.
    std::vector<std::vector<png_byte>> rows(32);
    for (int y = 0; y < 32; ++y) {
        int bit = 0;
        for (int x = 0; x < 44; ++x)
            for (int value : kind.pixel(Ink(x, y)))
                PutSample(rows[y], bit, kind.depth, value);
    }
    // libpng takes an array of row addresses, so the rows must not grow or move from here on.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Zero on the first pass; libpng comes back here with another value if any call below fails,
    // and both the structs and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // The header comes first: libpng checks the palette's size against the colour type and depth
    // given here.
    png_set_IHDR(png, info, 44, 32, kind.depth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!kind.palette.empty())
        png_set_PLTE(png, info, kind.palette.data(), (int)kind.palette.size());
    if (!kind.transparent.empty())
        png_set_tRNS(png, info, kind.transparent.data(), (int)kind.transparent.size(), nullptr);
    // Uncompressed, so that the chunk is a tEXt one with readable text. The test of warnings finds
    // it by that name and spoils it, and it is written ahead of the image data.
    png_text text = {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("Comment");
    text.text = const_cast<char*>("made by the workshop's tests");
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    // Writes every pass of an interlaced picture by itself, so the rows are given whole and in
    // order for both layouts.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a failure here counts as a failed
    // write.
    return std::fclose(f) == 0;
}

const std::vector<PngKind>& Kinds()
{
    // The order matters for the first two: other tests take Kinds()[0] as a plain colour picture
    // and Kinds()[1] as an interlaced one.
    static const std::vector<PngKind> kinds = {
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false,
         [](bool ink) {
             // Neither colour is pure black or white, so the reader has to judge by brightness.
             return ink ? std::vector{20, 30, 10} : std::vector{200, 220, 180};
         }},
        {"grey1-interlaced", PNG_COLOR_TYPE_GRAY, 1, true,
         [](bool ink) { return std::vector{ink ? 0 : 1}; }},
        {"rgb8-interlaced", PNG_COLOR_TYPE_RGB, 8, true,
         [](bool ink) {
             return ink ? std::vector{0, 0, 0} : std::vector{255, 255, 255};
         }},
        // Paper as cleared pixels: no colour, no coverage.
        {"rgba8-cleared", PNG_COLOR_TYPE_RGBA, 8, false,
         [](bool ink) {
             // Ink and paper have the same colour samples; a reader that dropped the alpha would
             // see ink everywhere.
             return ink ? std::vector{0, 0, 0, 255} : std::vector{0, 0, 0, 0};
         }},
        {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
         [](bool ink) {
             return ink ? std::vector{0, 255} : std::vector{0, 0};
         }},
        {"grey-alpha16-interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true,
         [](bool ink) {
             return ink ? std::vector{0x1000, 0xFFFF} : std::vector{0, 0};
         }},
        // A palette whose entries are both black, the paper's one transparent.
        {"palette2-trns",
         PNG_COLOR_TYPE_PALETTE,
         2,
         false,
         [](bool ink) { return std::vector{ink ? 1 : 0}; },
         {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}},
         {0}},
        {"palette8-interlaced",
         PNG_COLOR_TYPE_PALETTE,
         8,
         true,
         [](bool ink) { return std::vector{ink ? 2 : 0}; },
         {{250, 250, 240}, {128, 0, 0}, {5, 5, 40}}},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false,
         [](bool ink) {
             return ink ? std::vector{0x0101, 0x0202, 0} : std::vector{0xFFFF, 0xEEEE, 0xDDDD};
         }},
        {"grey16-interlaced", PNG_COLOR_TYPE_GRAY, 16, true,
         [](bool ink) { return std::vector{ink ? 0x2000 : 0xF000}; }},
    };
    return kinds;
}

// Adds a shell to the command fixture, for the tests that need quoting, redirection or a pipe.
class WorkshopPictures : public testsupport::CommandTest
{
  protected:
    WorkshopPictures() : CommandTest("glyfkeep-pictures") {}
    testsupport::ChildResult Shell(const std::string& command, int timeoutSeconds = 60)
    {
        // The program's path travels in the environment, so commands name it as "$GLYFKEEP" and
        // the path itself needs no escaping.
        return testsupport::RunProgram("/bin/sh", {"-c", command},
                                       {{"GLYFKEEP", testsupport::kGlyfkeepBinary}},
                                       timeoutSeconds);
    }
};

TEST_F(WorkshopPictures, EveryKindOfPngReadsAsItsPixelsSay)
{
    // One expectation serves every kind, as colour, depth, alpha and row order must all come down
    // to the same one bit per pixel.
    const BitmapBytes expected = ExpectedIcon();
    for (const PngKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        fs::path file = root / (std::string(kind.name) + ".png");
        ASSERT_TRUE(WriteKind(file, kind));
        std::string error;
        std::optional<BitmapBytes> icon = workshop::LoadBitmapFile(file, std::nullopt, error);
        // Stops the test here on a failure, as the next line dereferences the result.
        ASSERT_TRUE(icon) << error;
        EXPECT_EQ(*icon, expected);
    }
}

TEST_F(WorkshopPictures, APngLibpngGivesUpOnIsRefusedInOneLineAndOneItWarnsOfIsRead)
{
    fs::path good = root / "good.png";
    ASSERT_TRUE(WriteKind(good, Kinds()[0]));
    std::string bytes = testsupport::ReadFileBytes(good);
    // The text chunk's CRC spoilt: libpng warns and drops the chunk.
    size_t text = bytes.find("tEXt");
    ASSERT_NE(text, std::string::npos);
    // Four bytes past the name is the first byte of the chunk's data: the C of "Comment" becomes
    // c. Length and name stay whole, so the chunk can still be skipped, but its stored CRC no
    // longer fits.
    bytes[text + 4] ^= 0x20;
    std::ofstream(root / "warned.png", std::ios::binary) << bytes;
    // And cut short in its image data as well: libpng gives up.
    std::ofstream(root / "cut.png", std::ios::binary) << bytes.substr(0, bytes.find("IDAT") + 30);

    testsupport::ChildResult warned =
        Shell("\"$GLYFKEEP\" convert --quiet " + (root / "warned.png").string() + " " +
              (root / "warned.icn").string());
    EXPECT_EQ(warned.status, 0) << warned.stdErr;
    EXPECT_EQ(warned.stdErr, "");
    const BitmapBytes icon = ExpectedIcon();
    // Losing the text chunk must not cost a pixel: the output is compared byte for byte, header
    // included.
    EXPECT_EQ(testsupport::ReadFileBytes(root / "warned.icn"),
              std::string(icon.begin(), icon.end()));

    // This file keeps 26 bytes of data after the IDAT name and the spoilt text chunk before it, so
    // reading it gives both a warning and an error.
    testsupport::ChildResult cut = Shell("\"$GLYFKEEP\" convert " + (root / "cut.png").string() +
                                         " " + (root / "cut.icn").string());
    EXPECT_EQ(cut.status, 1);
    // Searching backwards from position 0 can match only at the start, so this asks for a prefix.
    EXPECT_EQ(cut.stdErr.rfind("glyfkeep convert: " + (root / "cut.png").string() +
                                   ": not a PNG picture that can be read (",
                               0),
              0u)
        << cut.stdErr;
    EXPECT_NE(cut.stdErr.find("CRC"), std::string::npos) << "the warning, in the same line";
    EXPECT_EQ(std::count(cut.stdErr.begin(), cut.stdErr.end(), '\n'), 1) << cut.stdErr;
    // A failed conversion leaves no output file behind.
    EXPECT_FALSE(fs::exists(root / "cut.icn"));

    // In this process too, so that the sanitizer build sees what libpng's way out leaves.
    std::string error;
    EXPECT_FALSE(workshop::LoadBitmapFile(root / "cut.png", std::nullopt, error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

TEST_F(WorkshopPictures, PlainPbmReadsAsBinaryDoes)
{
    const BitmapBytes expected = ExpectedIcon();
    // Comments stand both between the header lines and after the width, where a reader must skip
    // them to find the height.
    std::string plain = "P1\n# a comment\n44 # another\n32\n";
    for (int y = 0; y < 32; ++y) {
        // A blank follows every even column but no odd one, so digits stand both apart and
        // together: row 0 begins "1 00 00 1". Plain PBM allows both.
        for (int x = 0; x < 44; ++x)
            plain += Ink(x, y) ? (x % 2 ? "1" : "1 ") : (x % 2 ? "0" : "0 ");
        plain += "\n";
    }
    std::ofstream(root / "plain.pbm") << plain;
    std::string error;
    std::optional<BitmapBytes> icon =
        workshop::LoadBitmapFile(root / "plain.pbm", std::nullopt, error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(*icon, expected);
    // Half of the 2175 characters is 1087, which ends inside the sixteenth row: the header is
    // whole but pixels are missing.
    std::ofstream(root / "short.pbm") << plain.substr(0, plain.size() / 2);
    EXPECT_FALSE(workshop::LoadBitmapFile(root / "short.pbm", std::nullopt, error));
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

// A bitmap file holds at most 65,535 bytes, its 8-byte header with them: a picture of
// exactly that many is read whole, one of a byte more is refused, in every format (read in
// this process, so that the sanitizer build sees every byte the readers touch).
TEST_F(WorkshopPictures, APictureOneByteOverTheBitmapLimitIsRefused)
{
    struct Size {
        int width, height;
        bool fits;
    };
    // 7 x 9361 + 8 = 65,535 bytes; 8 x 8191 + 8 = 65,536.
    for (const Size size : {Size{56, 9361, true}, Size{64, 8191, false}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const size_t rowBytes = (size_t)(size.width + 7) / 8;
        // A pattern with bits at both ends of a byte; the same packed rows serve PBM and ICN, as
        // both put the leftmost pixel in the highest bit and mark ink with 1.
        std::string rows(rowBytes * (size_t)size.height, '\0');
        for (size_t i = 0; i < rows.size(); i += 3)
            rows[i] = (char)0x81;
        std::ofstream(root / "big.pbm", std::ios::binary)
            << "P4\n"
            << size.width << " " << size.height << "\n"
            << rows;
        // The height needs both of its bytes: 9361 is 2491h, stored as 91h, 24h.
        std::string header{1,
                           0,
                           1,
                           0,
                           (char)(size.width & 0xFF),
                           (char)(size.width >> 8),
                           (char)(size.height & 0xFF),
                           (char)(size.height >> 8)};
        std::ofstream(root / "big.icn", std::ios::binary) << header << rows;
        // One byte per pixel here, white but for the first. The picture differs from the other two
        // files, which does no harm, as only size and height are checked.
        std::vector<png_byte> grey(rowBytes * 8 * (size_t)size.height, 255);
        // libpng's simplified writer wants the struct zeroed and its version set before use. The
        // row stride of 0 below means rows without gaps.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = (png_uint_32)size.width;
        image.height = (png_uint_32)size.height;
        image.format = PNG_FORMAT_GRAY;
        grey[0] = 0;
        ASSERT_TRUE(png_image_write_to_file(&image, (root / "big.png").c_str(), 0, grey.data(), 0,
                                            nullptr));
        for (const char* name : {"big.pbm", "big.icn", "big.png"}) {
            SCOPED_TRACE(name);
            std::string error;
            std::optional<BitmapBytes> bitmap =
                workshop::LoadBitmapFile(root / name, std::nullopt, error);
            if (size.fits) {
                ASSERT_TRUE(bitmap) << error;
                EXPECT_EQ(bitmap->size(), 65535u);
                EXPECT_EQ(workshop::BitmapHeightOf(*bitmap), size.height);
            } else {
                EXPECT_FALSE(bitmap);
                // The .icn file is itself one byte too long and so is no bitmap file at all, while
                // the PBM and PNG are proper pictures whose bitmap would be too large.
                EXPECT_NE(error.find(std::string(name) == "big.icn" ? "not a bitmap file"
                                                                    : "larger than a bitmap "
                                                                      "file holds"),
                          std::string::npos)
                    << error;
            }
        }
    }
}

TEST_F(WorkshopPictures, DashIsTheStandardInputAndAFifoIsRefusedAtOnceByEveryCommand)
{
    const BitmapBytes expected = ExpectedIcon();
    const std::string icon(expected.begin(), expected.end());
    ASSERT_TRUE(WriteKind(root / "in.png", Kinds()[1]));
    std::ofstream(root / "in.icn", std::ios::binary) << icon;
    // Told apart by their first bytes, as a pipe has no name: PNG, ICN, and a PBM.
    const std::string dir = root.string() + "/";
    // Joined with &&, so the first failing step gives the status. The third step reads the PBM
    // that the second wrote, so c.icn is right only if both directions work.
    testsupport::ChildResult run =
        Shell("\"$GLYFKEEP\" convert - " + dir + "a.icn < " + dir + "in.png && \"$GLYFKEEP\" " +
              "convert - " + dir + "b.pbm < " + dir + "in.icn && \"$GLYFKEEP\" convert - " + dir +
              "c.icn < " + dir + "b.pbm");
    ASSERT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "a.icn"), icon);
    EXPECT_EQ(testsupport::ReadFileBytes(root / "c.icn"), icon);
    testsupport::ChildResult junk = Shell("printf 'no picture' | \"$GLYFKEEP\" convert - x.png");
    EXPECT_EQ(junk.status, 1);
    // The 10 bytes are the length of "no picture"; with no file name to give, the message names
    // the standard input instead.
    EXPECT_NE(junk.stdErr.find("the standard input: not a bitmap file (10 bytes"),
              std::string::npos)
        << junk.stdErr;

    // An APPMGR.DAT from the standard input, for list, export and sheet.
    testsupport::ChildResult table =
        Shell("\"$GLYFKEEP\" list - < " GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT");
    EXPECT_EQ(table.status, 0) << table.stdErr;
    EXPECT_EQ(table.stdOut.rfind("-: 15 applications, 4 icon records\n", 0), 0u) << table.stdOut;

    // Nobody writes to the FIFO: a read would wait for ever.
    ASSERT_EQ(mkfifo((root / "pipe.png").c_str(), 0600), 0);
    // The same FIFO under an .icn name, reached through a link, so the check has to look at what
    // the link leads to.
    fs::create_symlink(root / "pipe.png", root / "pipe.icn");
    for (std::vector<std::string> args : {
             std::vector<std::string>{"convert", dir + "pipe.png", dir + "out.icn"},
             {"sheet", dir + "pipe.icn", "-o", dir + "out.png"},
         }) {
        // Run without a shell and with a limit of 10 seconds: a command that opened the FIFO and
        // waited shows up as timed out instead of hanging the tests.
        testsupport::ChildResult fifo =
            testsupport::RunProgram(GLYFKEEP_BINARY_DIR "/glyfkeep", args, {}, 10);
        EXPECT_FALSE(fifo.timedOut) << args[0];
        EXPECT_EQ(fifo.status, 1) << args[0];
        EXPECT_EQ(fifo.stdErr,
                  "glyfkeep " + args[0] + ": " + args[1] + ": it is not a regular file\n");
    }
    EXPECT_FALSE(fs::exists(root / "out.icn"));
    EXPECT_FALSE(fs::exists(root / "out.png"));
}

} // namespace
