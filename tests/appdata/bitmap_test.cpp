// Bitmaps and icon files: the header helpers, the icon test, loading whole files (and
// refusing those shorter than their header), and saving through a temporary file so
// that a failed save leaves the previous file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "appdata/bitmap.h"
#include "seam/dos.h"
#include "platform/mem.h"
#include "tests/support/palmtop.h"

namespace
{

namespace fs = std::filesystem;

std::string Header(int w1, int w2, int width, int height)
{
    std::string h(8, '\0');
    int words[4] = {w1, w2, width, height};
    for (int i = 0; i < 4; i++) {
        h[2 * i] = (char)(words[i] & 0xFF);
        h[2 * i + 1] = (char)((words[i] >> 8) & 0xFF);
    }
    return h;
}

// An icon whose rows are all different and whose padding bits are set, so that a copy
// that drops or shifts anything shows.
std::string PatternIcon(int seed)
{
    std::string icon = Header(1, 1, 44, 32);
    for (int i = 0; i < 192; i++)
        icon += (char)((i * 37 + seed) & 0xFF);
    return icon;
}

const vor::Bitmap* AsBitmap(const std::string& bytes)
{
    return (const vor::Bitmap*)bytes.data();
}

struct SizeCase {
    int width, height;
    uint16_t size;
};

TEST(BitmapHeader, SizeFollowsWidthAndHeight)
{
    const SizeCase cases[] = {
        {8, 1, 9}, {9, 1, 10}, {9, 2, 12}, {0, 5, 8}, {44, 32, 200}, {640, 200, 16008}, {1, 0, 8},
    };
    for (const SizeCase& c : cases) {
        std::string h = Header(1, 1, c.width, c.height);
        EXPECT_EQ(vor::BitmapSize(AsBitmap(h)), c.size) << c.width << " x " << c.height;
        EXPECT_EQ(vor::BitmapWidth(AsBitmap(h)), c.width);
        EXPECT_EQ(vor::BitmapHeight(AsBitmap(h)), c.height);
        EXPECT_EQ(vor::BitmapRows(AsBitmap(h)), (const uint8_t*)h.data() + 8);
    }
}

// The header written is the one the readers take, word by word and little-endian (a width
// above 255 and a negative one included), and the rows after it stay as they were.
TEST(BitmapHeader, SetHeaderWritesTheFourWordsAndNothingElse)
{
    for (const SizeCase& c : {SizeCase{44, 32, 200}, SizeCase{300, 2, 84}, SizeCase{1, 1, 9}}) {
        std::string bytes = PatternIcon(c.width);
        std::string rows = bytes.substr(8);
        vor::BitmapSetHeader((vor::Bitmap*)bytes.data(), (int16_t)c.width, (int16_t)c.height);
        EXPECT_EQ(bytes.substr(0, 8), Header(1, 1, c.width, c.height)) << c.width;
        EXPECT_EQ(bytes.substr(8), rows) << c.width;
        EXPECT_EQ(vor::BitmapSize(AsBitmap(bytes)), c.size) << c.width;
        EXPECT_EQ(vor::IsIconBitmap(AsBitmap(bytes)), c.width == 44 && c.height == 32);
    }
    std::string bytes(8, '\x55');
    vor::BitmapSetHeader((vor::Bitmap*)bytes.data(), -2, 0x7FFF);
    EXPECT_EQ(bytes, Header(1, 1, 0xFFFE, 0x7FFF));
}

TEST(BitmapHeader, IconTestNeedsAllFourWords)
{
    struct Case {
        int w1, w2, width, height, icon;
    } cases[] = {
        {1, 1, 44, 32, 1}, {1, 1, 44, 31, 0},       {2, 1, 44, 32, 0},       {1, 2, 44, 32, 0},
        {1, 1, 45, 32, 0}, {1, 1, 44 + 256, 32, 0}, {1 + 256, 1, 44, 32, 0},
    };
    for (const Case& c : cases) {
        std::string h = Header(c.w1, c.w2, c.width, c.height);
        EXPECT_EQ(vor::IsIconBitmap(AsBitmap(h)), c.icon)
            << c.w1 << "," << c.w2 << "," << c.width << "," << c.height;
    }
}

class BitmapFileTest : public testsupport::PalmtopTest
{
  protected:
    // The names in C:\_DAT, upper-cased: a file created through a DOS path keeps the
    // path's spelling on the host.
    std::vector<std::string> DatFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(driveDir / "_DAT")) {
            std::string name = entry.path().filename().string();
            for (char& c : name)
                c = (char)std::toupper((unsigned char)c);
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BitmapFileTest, RealIconsLoadAndSaveBackByteForByte)
{
    // The real icons live beside the checkout, not in it; a clone elsewhere has none.
    if (!fs::is_directory(GLYFKEEP_REALDATA_DIR "/icons"))
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    int icons = 0;
    for (const auto& entry : fs::directory_iterator(GLYFKEEP_REALDATA_DIR "/icons")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string original((std::istreambuf_iterator<char>(in)), {});
        std::string name = entry.path().filename().string();
        if (name == "bat_chconv.icn" || name == "bat_do_swp_a.icn") {
            // Not icons: their first words, read as a header, claim no 44 x 32 picture
            // (all FFh gives -1 x -1; the code gives 7181 x 5837, far beyond 200 bytes).
            EXPECT_EQ(vor::IsIconBitmap(AsBitmap(original)), 0) << name;
            WriteFile("_DAT/IN.ICN", original);
            EXPECT_EQ(vor::BitmapLoad("C:\\_DAT\\IN.ICN"), nullptr) << name;
            continue;
        }
        icons++;
        WriteFile("_DAT/IN.ICN", original);
        vor::Bitmap* icon = vor::BitmapLoad("C:\\_DAT\\IN.ICN");
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(vor::IsIconBitmap(icon), 1) << name;
        EXPECT_EQ(std::string((const char*)icon, 200), original) << name;
        EXPECT_EQ(vor::BitmapSave(icon, "C:\\_DAT\\SAVED.ICN"), 1) << name;
        EXPECT_EQ(ReadFile("_DAT/SAVED.ICN"), original) << name; // padding bits too
        vor::MemFree(icon);
    }
    EXPECT_EQ(icons, 25);
    EXPECT_EQ(DatFiles(), (std::vector<std::string>{"IN.ICN", "SAVED.ICN"}));
}

TEST_F(BitmapFileTest, LoadTakesWholeFilesThatHoldWhatTheirHeaderClaims)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"empty", "", false},
        {"7 bytes", Header(1, 1, 0, 0).substr(0, 7), false},
        {"header only, 0 x 0", Header(1, 1, 0, 0), true},
        {"icon", PatternIcon(3), true},
        {"icon one byte short", PatternIcon(3).substr(0, 199), false},
        {"more bytes than the header claims", PatternIcon(3) + "tail", true},
        {"9 x 2 in 12 bytes", Header(1, 1, 9, 2) + "abcd", true},
        {"9 x 2 in 11 bytes", Header(1, 1, 9, 2) + "abc", false},
        {"negative width", Header(1, 1, -8, 1) + std::string(192, 'x'), false},
        {"negative height", Header(1, 1, 8, -1) + std::string(192, 'x'), false},
        {"width whose size wraps in 16 bits", Header(1, 1, 32767, 2) + std::string(192, 'x'),
         false},
        // 65,736 bytes: its low 16 bits would load the first 200 as if they were the file.
        {"icon followed by 64 KB", PatternIcon(3) + std::string(65536, 'x'), false},
        // At the limit: 56 x 9361 is 7 * 9361 + 8 = 65,535 bytes, 64 x 8191 is 65,536.
        {"65,535 bytes, all claimed", Header(1, 1, 56, 9361) + std::string(65527, 'x'), true},
        {"a header of 65,536 in 65,535 bytes", Header(1, 1, 64, 8191) + std::string(65527, 'x'),
         false},
        {"a header of 65,536 in as many bytes", Header(1, 1, 64, 8191) + std::string(65528, 'x'),
         false},
    };
    for (const Case& c : cases) {
        WriteFile("_DAT/T.BMP", c.bytes);
        vor::Bitmap* bitmap = vor::BitmapLoad("c:\\_dat\\t.bmp");
        EXPECT_EQ(bitmap != nullptr, c.loads) << c.what;
        if (bitmap) {
            EXPECT_EQ(std::string((const char*)bitmap, c.bytes.size()), c.bytes) << c.what;
        }
        vor::MemFree(bitmap);
    }
    EXPECT_EQ(vor::BitmapLoad("C:\\_DAT\\MISSING.ICN"), nullptr);
}

int hookCalls = 0;
int CountingHookThatGivesUp(uint16_t)
{
    hookCalls++;
    return 0;
}

TEST_F(BitmapFileTest, EmptyFileNeverAsksTheHeap)
{
    WriteFile("_DAT/EMPTY.ICN", "");
    hookCalls = 0;
    vor::SetMemFailHook(CountingHookThatGivesUp);
    EXPECT_EQ(vor::BitmapLoad("C:\\_DAT\\EMPTY.ICN"), nullptr);
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(BitmapFileTest, SaveWritesExactlyTheRecordAndReplacesTheOldFile)
{
    WriteFile("_DAT/SAVED.ICN", std::string(500, 'o'));
    std::string icon = PatternIcon(7);
    EXPECT_EQ(vor::BitmapSave(AsBitmap(icon), "C:\\_DAT\\SAVED.ICN"), 1);
    EXPECT_EQ(ReadFile("_DAT/SAVED.ICN"), icon);

    // The block may be longer than the record; only the header's size is written.
    std::string small = Header(1, 1, 9, 2) + "abcd" + "not part of it";
    EXPECT_EQ(vor::BitmapSave(AsBitmap(small), "C:\\_DAT\\SMALL.BMP"), 1);
    EXPECT_EQ(ReadFile("_DAT/SMALL.BMP"), small.substr(0, 12));

    // A name without an extension, and one that already ends in the temporary extension.
    EXPECT_EQ(vor::BitmapSave(AsBitmap(icon), "C:\\_DAT\\PLAIN"), 1);
    EXPECT_EQ(vor::BitmapSave(AsBitmap(icon), "C:\\_DAT\\ODD.$$$"), 1);
    EXPECT_EQ(ReadFile("_DAT/PLAIN"), icon);
    EXPECT_EQ(ReadFile("_DAT/ODD.$$$"), icon);
    EXPECT_EQ(DatFiles(), (std::vector<std::string>{"ODD.$$$", "PLAIN", "SAVED.ICN", "SMALL.BMP"}));
}

TEST_F(BitmapFileTest, PathsAtTheLengthLimitSaveOrAreRefusedWithinTheirBuffers)
{
    // Under AddressSanitizer a temporary name built past its buffer is a report, not luck.
    std::string icon = PatternIcon(3);
    const std::string deep(250, 'D');
    fs::create_directories(driveDir / "L");
    fs::create_directories(driveDir / deep);
    const struct {
        std::string path;
        int saved;
    } cases[] = {
        {"C:\\L\\" + std::string(251, 'N'), 1}, // 256 characters and no extension
        {"C:\\L\\" + std::string(255, 'M'), 1}, // the longest name the host takes
        {"C:\\L\\" + std::string(256, 'O'), 0}, // a name the host refuses
        {"C:\\" + deep + "\\X", 0},             // no room for the temporary's name
        {"C:\\" + std::string(300, 'E') + "\\X", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.size());
        EXPECT_EQ(vor::BitmapSave(AsBitmap(icon), c.path.c_str()), c.saved);
    }
    EXPECT_EQ(ReadFile("L/" + std::string(251, 'N')), icon);
    EXPECT_EQ(ReadFile("L/" + std::string(255, 'M')), icon);
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(driveDir / "L"))
        entries += entry.path().filename().string().size() >= 251;
    EXPECT_EQ(entries, 2u) << "no temporary left behind";
    EXPECT_TRUE(fs::is_empty(driveDir / deep));
}

TEST_F(BitmapFileTest, SaveRefusesHeadersWithNegativeSidesOrPastSixtyFourKilobytes)
{
    WriteFile("_DAT/SAVED.ICN", PatternIcon(1));
    const std::string over = Header(1, 1, 64, 8191) + std::string(65528, 'x'); // 65,536 bytes
    for (std::string bad : {Header(1, 1, -44, 32) + std::string(192, 'x'),
                            Header(1, 1, 44, -32) + std::string(192, 'x'), over})
        EXPECT_EQ(vor::BitmapSave(AsBitmap(bad), "C:\\_DAT\\SAVED.ICN"), 0);
    EXPECT_EQ(ReadFile("_DAT/SAVED.ICN"), PatternIcon(1));
    EXPECT_EQ(DatFiles(), (std::vector<std::string>{"SAVED.ICN"}));
    // One byte less is the largest bitmap there is, and is saved whole.
    const std::string largest = Header(1, 1, 56, 9361) + std::string(65527, 'x');
    EXPECT_EQ(vor::BitmapSave(AsBitmap(largest), "C:\\_DAT\\SAVED.ICN"), 1);
    EXPECT_EQ(ReadFile("_DAT/SAVED.ICN"), largest);
}

TEST_F(BitmapFileTest, SaveIntoMissingFolderOrOntoAFolderChangesNothing)
{
    std::string icon = PatternIcon(2);
    EXPECT_EQ(vor::BitmapSave(AsBitmap(icon), "C:\\NOWHERE\\SAVED.ICN"), 0);
    EXPECT_FALSE(fs::exists(driveDir / "NOWHERE"));

    fs::create_directory(driveDir / "_DAT" / "SAVED.ICN");
    WriteFile("_DAT/SAVED.ICN/KEEP.ICN", PatternIcon(5));
    EXPECT_EQ(vor::BitmapSave(AsBitmap(icon), "C:\\_DAT\\SAVED.ICN"), 0);
    EXPECT_TRUE(fs::is_directory(driveDir / "_DAT" / "SAVED.ICN"));
    EXPECT_EQ(ReadFile("_DAT/SAVED.ICN/KEEP.ICN"), PatternIcon(5));
    EXPECT_EQ(DatFiles(), (std::vector<std::string>{"SAVED.ICN"})); // no temporary left
}

// The step a failed save names, one cause each, with every file left as it was: a program
// words its reason by it.
TEST_F(BitmapFileTest, SaveStepNamesTheCauseOfEachFailure)
{
    const std::string icon = PatternIcon(6), before = PatternIcon(8);
    fs::create_directory(driveDir / "_DAT" / "FOLDER.ICN");
    WriteFile("_DAT/FOLDER.ICN/KEEP.ICN", before);
    WriteFile("_DAT/LOCKED.ICN", before);
    fs::permissions(driveDir / "_DAT" / "LOCKED.ICN", fs::perms::owner_read);
    const struct {
        const char* path;
        int16_t step;
    } cases[] = {
        {"C:\\_DAT\\FOLDER.ICN", vor::BITMAP_SAVE_REFUSED}, // names an existing folder
        {"C:\\_DAT\\", vor::BITMAP_SAVE_REFUSED},           // names no file at all
        {"C:\\NOWHERE\\SAVED.ICN", vor::BITMAP_SAVE_NO_FILE},
        {"C:\\_DAT\\LOCKED.ICN", vor::BITMAP_SAVE_REPLACE}, // read-only
        {"C:\\_DAT\\NEW.ICN", vor::BITMAP_SAVED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(vor::BitmapSaveStep(AsBitmap(icon), c.path), c.step);
    }
    EXPECT_EQ(vor::BitmapSaveStep(nullptr, "C:\\_DAT\\NEW.ICN"), vor::BITMAP_SAVE_REFUSED);
    EXPECT_EQ(ReadFile("_DAT/FOLDER.ICN/KEEP.ICN"), before);
    EXPECT_EQ(ReadFile("_DAT/LOCKED.ICN"), before);
    EXPECT_EQ(ReadFile("_DAT/NEW.ICN"), icon);
    EXPECT_EQ(DatFiles(), (std::vector<std::string>{"FOLDER.ICN", "LOCKED.ICN", "NEW.ICN"}));
    fs::permissions(driveDir / "_DAT" / "LOCKED.ICN", fs::perms::owner_all);
}

// A file layer over the machine's that fails one step of a save.
enum class Fault { WriteHalf, Flush, Close, Rename };
Fault fault;
// Installed with the machine's own context, which each call hands on to the machine's table.
vor::DosBinding machineDos = {};

size_t HalfWrite(void* machine, const void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    if (fault == Fault::WriteHalf) {
        machineDos.ops->write(machine, buffer, 1, size * count / 2, file);
        return 0;
    }
    return machineDos.ops->write(machine, buffer, size, count, file);
}
int FailingFlush(void* machine, vor::DosFile* file)
{
    int result = machineDos.ops->flush(machine, file);
    return fault == Fault::Flush ? -1 : result;
}
int FailingClose(void* machine, vor::DosFile* file)
{
    int result = machineDos.ops->close(machine, file);
    return fault == Fault::Close ? -1 : result;
}
int FailingRename(void* machine, const char* from, const char* to)
{
    return fault == Fault::Rename ? -1 : machineDos.ops->rename(machine, from, to);
}

TEST_F(BitmapFileTest, FailedSaveLeavesThePreviousFileAndNoTemporary)
{
    machineDos = vor::GetDosOps();
    vor::DosOps faulty = *machineDos.ops;
    faulty.write = HalfWrite;
    faulty.flush = FailingFlush;
    faulty.close = FailingClose;
    faulty.rename = FailingRename;
    const std::string before = PatternIcon(9);
    const std::string icon = PatternIcon(4);
    // A target that ends in "$$$" is never taken for the temporary and removed.
    for (const char* target : {"SAVED.ICN", "OLD.$$$"})
        for (Fault f : {Fault::WriteHalf, Fault::Flush, Fault::Close, Fault::Rename}) {
            SCOPED_TRACE(target);
            fs::remove_all(driveDir / "_DAT");
            WriteFile(std::string("_DAT/") + target, before);
            fault = f;
            vor::SetDosOps({&faulty, machineDos.context});
            int saved =
                vor::BitmapSave(AsBitmap(icon), (std::string("c:\\_dat\\") + target).c_str());
            vor::SetDosOps(machineDos);
            EXPECT_EQ(saved, 0) << "fault " << (int)f;
            EXPECT_EQ(ReadFile(std::string("_DAT/") + target), before) << "fault " << (int)f;
            EXPECT_EQ(DatFiles(), (std::vector<std::string>{target})) << "fault " << (int)f;
        }
}

} // namespace
