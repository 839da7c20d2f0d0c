// The icon workshop as a user runs it (glyfkeep list, export, sheet, convert, pack): round
// trips of every real icon through PNG and PBM, an APPMGR.DAT packed from them and exported
// again, pack then list then export giving back the manifest's icons, the sample drive's
// contact sheet against its golden picture, safe file names, and each refusal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "workshop/icon_files.h"
#include "workshop/workshop.h"
#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"

namespace
{

namespace fs = std::filesystem;
using workshop::BitmapBytes;

// The bytes with the padding bits past each row's width cleared: what a picture can hold.
std::string WithoutPadding(std::string bytes)
{
    // Width and height are little-endian 16-bit values at offsets 4 and 6, and the rows start at
    // offset 8. The uint8_t casts keep a byte of 80h or more from being sign-extended into the
    // result. No length is checked here, so the bytes must already be known to hold a whole
    // bitmap.
    int width = (uint8_t)bytes[4] | (uint8_t)bytes[5] << 8;
    int height = (uint8_t)bytes[6] | (uint8_t)bytes[7] << 8;
    int rowBytes = (width + 7) / 8;
    // A width of 44 gives 6 bytes a row and 44 % 8 = 4, so the mask is F0h and the low four bits
    // of each last byte go. A width divisible by 8 has to be left out: the shift by 8 would make
    // the mask 0 and wipe eight real pixels in each row.
    if (width % 8)
        for (int y = 0; y < height; ++y)
            bytes[8 + (size_t)y * rowBytes + rowBytes - 1] &= (char)(0xFF << (8 - width % 8));
    return bytes;
}

// With the error code passed in, a directory that does not exist gives an empty list instead of an
// exception, and the caller can then skip its test.
std::vector<fs::path> RealIcons()
{
    std::vector<fs::path> icons;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GLYFKEEP_REALDATA_DIR "/icons", ec))
        if (entry.path().extension() == ".icn")
            icons.push_back(entry.path());
    // Directory order is unspecified. Sorting keeps the choice of icons to pack, and their slots,
    // the same from run to run.
    std::sort(icons.begin(), icons.end());
    return icons;
}

class Workshop : public testsupport::CommandTest
{
  protected:
    Workshop() : CommandTest("glyfkeep-workshop") {}
};

TEST_F(Workshop, EveryRealIconSurvivesPngAndPbmAndAPackedFile)
{
    std::vector<fs::path> icons = RealIcons();
    if (icons.empty())
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    std::ofstream manifest(root / "real.manifest");
    int packed = 0;
    for (const fs::path& icn : icons) {
        SCOPED_TRACE(icn.filename().string());
        std::string original = testsupport::ReadFileBytes(icn);
        std::string error;
        std::optional<BitmapBytes> bitmap = workshop::LoadBitmapFile(icn, std::nullopt, error);
        if (!bitmap) {
            // Not a bitmap at all (200 bytes of FFh, a piece of code): refused, with the reason.
            testsupport::ChildResult refused = Run({"convert", icn.string(), "x.png"});
            EXPECT_EQ(refused.status, 1);
            EXPECT_NE(refused.stdErr.find("not a bitmap file"), std::string::npos);
            continue;
        }
        for (const char* picture : {"png", "pbm"}) {
            fs::path middle = root / (icn.stem().string() + "." + picture);
            fs::path back = root / (icn.stem().string() + "-" + picture + ".icn");
            ASSERT_EQ(Run({"convert", icn.string(), middle.string()}).status, 0);
            testsupport::ChildResult again = Run({"convert", middle.string(), back.string()});
            ASSERT_EQ(again.status, 0) << again.stdErr;
            EXPECT_EQ(testsupport::ReadFileBytes(back), WithoutPadding(original)) << picture;
        }
        // The icons among them go into one APPMGR.DAT, as many as it holds.
        if (workshop::IsIcon(*bitmap) && packed < 22) {
            manifest << "App " << packed << " | C:\\A.EXE | " << icn.string() << "\n";
            ++packed;
        }
    }
    manifest.close();
    ASSERT_GT(packed, 0);
    testsupport::ChildResult pack =
        Run({"pack", (root / "real.manifest").string(), "-o", (root / "REAL.DAT").string()});
    ASSERT_EQ(pack.status, 0) << pack.stdErr;
    testsupport::ChildResult exported = Run(
        {"export", (root / "REAL.DAT").string(), "-o", (root / "out").string(), "--format", "icn"});
    ASSERT_EQ(exported.status, 0) << exported.stdErr;
    // Byte for byte, padding bits and all: the records went in and came out as they were.
    int compared = 0;
    std::ifstream lines(root / "real.manifest");
    std::string line;
    for (int slot = 0; std::getline(lines, line); ++slot) {
        fs::path source = line.substr(line.rfind("| ") + 2);
        fs::path out =
            root / "out" / workshop::SafeFileName(slot, "App " + std::to_string(slot), "icn");
        EXPECT_EQ(testsupport::ReadFileBytes(out), testsupport::ReadFileBytes(source)) << out;
        ++compared;
    }
    EXPECT_EQ(compared, packed);
}

TEST_F(Workshop, PackThenListThenExportGivesBackTheManifestsIcons)
{
    // Two icons of our own as PBM pictures, one used twice, and a built-in icon.
    BitmapBytes a(8 + 6 * 32, 0), b(8 + 6 * 32, 0);
    for (BitmapBytes* icon : {&a, &b}) {
        (*icon)[0] = (*icon)[2] = 1;
        (*icon)[4] = 44;
        (*icon)[6] = 32;
    }
    for (int i = 8; i < (int)a.size(); ++i) {
        a[i] = (uint8_t)(i * 37);
        b[i] = (uint8_t)(i * 11 + 5);
        if ((i - 8) % 6 == 5)
            a[i] &= 0xF0, b[i] &= 0xF0; // no padding bits: PBM holds none
    }
    std::string error;
    ASSERT_TRUE(workshop::SaveBitmapFile(a, root / "a.pbm", 1, false, false, error)) << error;
    ASSERT_TRUE(workshop::SaveBitmapFile(b, root / "b.png", 1, false, false, error)) << error;
    std::ofstream(root / "apps.manifest") << "# name | program | icon\n"
                                             "F&irst | C:\\ONE.EXE | a.pbm\n"
                                             "\n"
                                             "&Second|C:\\TWO.EXE|b.png| -x\n"
                                             "Th&ird | | 7\n"
                                             "F&ourth | C:\\ONE.EXE | a.pbm\n";
    testsupport::ChildResult pack =
        Run({"pack", (root / "apps.manifest").string(), "-o", (root / "APPMGR.DAT").string()});
    ASSERT_EQ(pack.status, 0) << pack.stdErr;
    EXPECT_NE(pack.stdErr.find("4 applications, 2 icon records"), std::string::npos) << pack.stdErr;

    testsupport::ChildResult list = Run({"list", (root / "APPMGR.DAT").string()});
    ASSERT_EQ(list.status, 0) << list.stdErr;
    for (const char* line : {" 0  F[i]rst", "C:\\ONE.EXE", "record 0", " 1  [S]econd", "record 1",
                             " 2  Th[i]rd", "built-in 7", " 3  F[o]urth"})
        EXPECT_NE(list.stdOut.find(line), std::string::npos) << line << "\n" << list.stdOut;
    testsupport::ChildResult json = Run({"list", (root / "APPMGR.DAT").string(), "--json"});
    EXPECT_NE(json.stdOut.find("\"text89\": \"-x\""), std::string::npos) << json.stdOut;

    ASSERT_EQ(Run({"export", (root / "APPMGR.DAT").string(), "-o", (root / "out").string(),
                   "--format", "icn"})
                  .status,
              0);
    auto bytes = [](const BitmapBytes& v) { return std::string(v.begin(), v.end()); };
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "00-First.icn"), bytes(a));
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "01-Second.icn"), bytes(b));
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "03-Fourth.icn"), bytes(a));
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "02-Third.icn").size(), 200u);

    // The picker reads what pack wrote.
    fs::create_directories(root / "drive" / "_DAT");
    fs::copy_file(root / "APPMGR.DAT", root / "drive" / "_DAT" / "APPMGR.DAT");
    testsupport::ChildResult picker =
        Run({"--drive-c", (root / "drive").string(), "--keys", "Down Enter Enter"});
    EXPECT_EQ(picker.status, 0) << picker.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "drive" / "_DAT" / "SAVED.ICN"), bytes(b));
}

TEST_F(Workshop, TheSampleDrivesSheetIsItsGoldenPicture)
{
    fs::path sheet = root / "sheet.png";
    testsupport::ChildResult run =
        Run({"sheet", GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT", "-o", sheet.string()});
    ASSERT_EQ(run.status, 0) << run.stdErr;
    std::string error;
    std::optional<BitmapBytes> actual = workshop::LoadBitmapFile(sheet, std::nullopt, error);
    ASSERT_TRUE(actual) << error;
    const fs::path golden = GLYFKEEP_SOURCE_DIR "/tests/golden/sample_sheet.pbm";
    if (std::getenv("GLYFKEEP_UPDATE_GOLDEN")) {
        ASSERT_TRUE(workshop::SaveBitmapFile(*actual, golden, 1, false, true, error)) << error;
    }
    std::optional<BitmapBytes> expected = workshop::LoadBitmapFile(golden, std::nullopt, error);
    ASSERT_TRUE(expected) << error << " (GLYFKEEP_UPDATE_GOLDEN=1 makes it; look at it first)";
    if (*actual != *expected) {
        fs::create_directories(GLYFKEEP_BINARY_DIR "/golden-out");
        workshop::SaveBitmapFile(*actual, GLYFKEEP_BINARY_DIR "/golden-out/sample_sheet.actual.png",
                                 1, false, true, error);
        ADD_FAILURE() << "the sheet differs from " << golden
                      << "; the actual one is in golden-out/sample_sheet.actual.png";
    }
}

TEST_F(Workshop, ASheetCrossesOutTheIconsThatAreMissing)
{
    // Slot 0 names no icon (built-in 36), slot 1 the empty frame (built-in 18).
    std::string bytes(4374, '\0');
    bytes[2] = 2;
    bytes[4] = bytes[12] = 36;
    bytes[4 + 115] = bytes[12 + 115] = 18;
    bytes[14] = 'N', bytes[14 + 115] = 'F';
    std::ofstream(root / "two.dat", std::ios::binary) << bytes;
    testsupport::ChildResult run =
        Run({"sheet", (root / "two.dat").string(), "-o", (root / "two.png").string()});
    ASSERT_EQ(run.status, 0) << run.stdErr;
    std::string error;
    std::optional<BitmapBytes> sheet =
        workshop::LoadBitmapFile(root / "two.png", std::nullopt, error);
    ASSERT_TRUE(sheet) << error;
    int rowBytes = (workshop::BitmapWidthOf(*sheet) + 7) / 8;
    auto ink = [&](int x, int y) {
        return ((*sheet)[8 + (size_t)y * rowBytes + x / 8] & (0x80 >> x % 8)) != 0;
    };
    // At scale 2 the first icon's place is 88 x 64 pixels from (36, 38), the second's 152
    // pixels to the right: the first has its corners and both diagonals through the middle.
    for (auto [x, y] : {std::pair{36, 38}, {123, 38}, {36, 101}, {123, 101}, {80, 69}, {80, 70}})
        EXPECT_TRUE(ink(x, y)) << x << "," << y;
    EXPECT_TRUE(ink(188, 38) && ink(275, 101)) << "the frame is drawn";
    EXPECT_FALSE(ink(232, 69) || ink(232, 70)) << "only a missing icon is crossed";
    // Under each icon its slot and name, then the line that says where the icon comes from:
    // "no icon" (7 characters of 8 pixels from x = 8) under the first, "built-in 18" (11
    // from x = 160) under the second, in the rows 114 to 121.
    auto inkAcross = [&](int from, int to) { // the last column with ink in the mark's rows
        int last = -1;
        for (int y = 114; y < 122; ++y)
            for (int x = from; x < to; ++x)
                if (ink(x, y))
                    last = std::max(last, x);
        return last;
    };
    EXPECT_GE(inkAcross(8, 152), 8 + 6 * 8) << "ink in the seventh character";
    EXPECT_LT(inkAcross(8, 152), 8 + 7 * 8) << "none after it";
    EXPECT_GE(inkAcross(160, 304), 160 + 10 * 8);
    EXPECT_LT(inkAcross(160, 304), 160 + 11 * 8);
}

TEST(WorkshopNames, FileNamesAreSafeOnEveryFileSystem)
{
    const struct {
        int slot;
        const char* name;
        const char* file;
    } cases[] = {
        {3, "Memo", "03-Memo.png"},
        {12, "F&inancial Calc", "12-Financial_Calc.png"},
        {1, "../../etc/passwd", "01-etcpasswd.png"},
        {2, "a/b\\c:d*e?f\"g<h>i|j", "02-abcdefghij.png"},
        {4, "\x01\x1b\x7f\x84name", "04-name.png"},
        {5, "CON", "05-CON.png"}, // never a bare device name: the slot stands before it
        {6, "   ", "06-app.png"},
        {7, "..", "07-app.png"},
        // A blank is one '_' between words: none before the first, after the last or doubled.
        {8, " Lead", "08-Lead.png"},
        {9, "Trail  ", "09-Trail.png"},
        {10, "Two  Blanks", "10-Two_Blanks.png"},
        {11, "a & b", "11-a_b.png"},
        {12, " \t x", "12-x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workshop::SafeFileName(c.slot, c.name, "png"), c.file) << c.name;
}

TEST_F(Workshop, RefusalsNameTheFileTheLineAndTheReason)
{
    std::ofstream(root / "short.dat") << std::string(100, 'x');
    std::ofstream(root / "3col.pbm") << "P1\n3 1\n1 0 1\n";
    // Only a header is written, with no pixel data, so the refusal has to come from the stated
    // size and not from the missing rows.
    std::ofstream(root / "huge.pbm") << "P4\n900000 900000\n";
    // Status 1 is for input that is refused and 2 for a wrong command line. The text need only
    // occur somewhere in the error output.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Each call writes its file while the case table is being built, so all the manifests exist
    // before the first run.
    auto manifest = [&](const char* name, const std::string& text) {
        std::ofstream(root / name) << text;
        return (root / name).string();
    };
    std::string many;
    // An APPMGR.DAT has 38 slots, so the 39th line is the first that cannot fit and the one the
    // message must name.
    for (int i = 0; i < 39; ++i)
        many += "A" + std::to_string(i) + " | | 1\n";
    const std::string out = (root / "OUT.DAT").string();
    const Case cases[] = {
        {{"list", (root / "short.dat").string()}, 1, "its length is 100 bytes; an APPMGR.DAT is"},
        {{"list", (root / "missing.dat").string()}, 1, "there is no such file"},
        {{"pack", manifest("long.m", "Sixteen chars!!! | | 1\n"), "-o", out},
         1,
         "long.m:1:1: the name \"Sixteen chars!!!\" does not fit"},
        {{"pack", manifest("many.m", many), "-o", out}, 1, "many.m:39: more applications than"},
        {{"pack", manifest("noicon.m", "\nA | | 3col.pbm\n"), "-o", out}, 1, "noicon.m:2: "},
        {{"pack", manifest("fields.m", "A | B\n"), "-o", out}, 1, "fields.m:1: a line is NAME"},
        {{"convert", (root / "short.dat").string(), (root / "x.png").string()},
         1,
         "not a .icn, .png or .pbm file"},
        {{"convert", (root / "huge.pbm").string(), (root / "x.icn").string()},
         1,
         "900000 x 900000 pixels is larger than any this program takes"},
        {{"export", "-o", (root / "o").string(), "--format", "gif"}, 2, "gif"},
        {{"sheet"}, 2, "--output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.says);
        testsupport::ChildResult run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << run.stdErr;
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the program and command name.
        EXPECT_EQ(run.stdErr.rfind("glyfkeep " + c.args[0] + ": ", 0), 0u) << run.stdErr;
        EXPECT_FALSE(fs::exists(out)) << "nothing written";
    }

    // A file that exists is never replaced without --force.
    std::ofstream(root / "taken.png") << "mine";
    testsupport::ChildResult again = Run(
        {"convert", GLYFKEEP_SOURCE_DIR "/sample/icons/dice.icn", (root / "taken.png").string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.stdErr.find("--force"), std::string::npos) << again.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "taken.png"), "mine");
    // The same command succeeds once --force is added, so the existing file was the sole reason
    // for the refusal.
    EXPECT_EQ(Run({"convert", GLYFKEEP_SOURCE_DIR "/sample/icons/dice.icn",
                   (root / "taken.png").string(), "--force"})
                  .status,
              0);
    EXPECT_NE(testsupport::ReadFileBytes(root / "taken.png"), "mine");
}

} // namespace
