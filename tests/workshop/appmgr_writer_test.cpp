// The application manager data writer: where each field of the description lands, the
// descriptions it refuses, and the sample drive's file, which must be what the writer
// makes of sample/apps.manifest through glyfkeep pack, and must load and resolve every icon.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "appdata/apptable.h"
#include "appdata/builtin_icons.h"
#include "platform/mem.h"
#include "tests/support/palmtop.h"
#include "workshop/appmgr_writer.h"
#include "tests/support/child_process.h"

namespace
{

namespace fs = std::filesystem;

// Read in binary so that no byte is changed on the way; a file that cannot be opened comes back as
// an empty string, so callers check first that the file was made.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Low byte first, then sign-extended: the bytes FF FF read as -1, which is why the word4 line with
// 0xFFFF is expected as -1 below.
int Word(const std::vector<uint8_t>& b, size_t at)
{
    return (int16_t)(b[at] | (b[at + 1] << 8));
}

// Each row is 44 characters: one at the left edge, 42 blanks and an inked last column. Only the
// first row's left character varies, so two pictures differ in a single pixel and their record
// order can be told. Fewer rows, or a character that is no pixel, make the refused pictures.
std::string Rows(char first, int rows = 32)
{
    std::string text;
    for (int y = 0; y < rows; y++)
        text += std::string(1, y == 0 ? first : '.') + std::string(42, '.') + "#\n";
    return text;
}

TEST(AppmgrWriter, FieldsLandAtTheirOffsets)
{
    // The first application leaves out alt to show its default. The second names a picture that is
    // defined only further down, has a tab inside its name, and fills text89 to its full 26
    // characters.
    std::string text = "# a comment\n"
                       "head 0x0102\n"
                       "app &Alpha\n"
                       "  icon 7\n"
                       "app Tab\there\n"
                       "  icon second\n"
                       "  alt -3\n"
                       "  word2 -2\n"
                       "  word4 0xFFFF\n"
                       "  word6 300\n"
                       "  text25 C:\\BIN\\B.EXE\n"
                       "  text89 " +
                       std::string(26, 'z') +
                       "\n"
                       "picture first\n" +
                       Rows('.') + "picture second\n" + Rows('#');
    std::string error;
    auto bytes = workshop::appmgr::MakeAppmgr(text, error);
    ASSERT_TRUE(bytes) << error;
    const auto& b = *bytes;
    // 4 bytes of head and count plus 38 slots of 115 bytes make 4374; each of the two pictures
    // adds 200, an 8-byte header and 32 rows of 6 bytes.
    ASSERT_EQ(b.size(), 4374u + 400);
    EXPECT_EQ(Word(b, 0), 0x0102);
    EXPECT_EQ(Word(b, 2), 2); // count defaults to the applications
    const size_t s0 = 4, s1 = 4 + 115;
    EXPECT_EQ(Word(b, s0), 7);
    EXPECT_EQ(Word(b, s0 + 8), 7); // alt defaults to icon
    EXPECT_EQ(std::string((const char*)&b[s0 + 10]), "&Alpha");
    // A picture reference is stored as -1 minus the record's index, so record 1 becomes -2, while
    // built-in numbers such as 7 stay as they are.
    EXPECT_EQ(Word(b, s1), -2); // picture "second" is record 1
    EXPECT_EQ(Word(b, s1 + 2), -2);
    EXPECT_EQ(Word(b, s1 + 4), -1);
    EXPECT_EQ(Word(b, s1 + 6), 300);
    EXPECT_EQ(Word(b, s1 + 8), -3);
    EXPECT_EQ(std::string((const char*)&b[s1 + 10]), "Tab\there");
    EXPECT_EQ(std::string((const char*)&b[s1 + 25]), "C:\\BIN\\B.EXE");
    // Compared by length because 89 + 26 = 115: the text ends with the slot and leaves no room for
    // a terminating zero.
    EXPECT_EQ(std::string((const char*)&b[s1 + 89], 26), std::string(26, 'z'));
    for (size_t i = 4 + 2 * 115; i < 4374; i++)
        ASSERT_EQ(b[i], 0) << "unused slots stay zero, byte " << i;
    // Records in the order of the pictures; rows packed most significant bit first.
    const uint8_t header[8] = {1, 0, 1, 0, 44, 0, 32, 0};
    EXPECT_EQ(memcmp(&b[4374], header, 8), 0);
    EXPECT_EQ(memcmp(&b[4574], header, 8), 0);
    EXPECT_EQ(b[4374 + 8], 0x00);
    EXPECT_EQ(b[4574 + 8], 0x80);
    // Pixel 43 is in byte 43 / 8 = 5 at bit 43 % 8 = 3 from the left, and 0x80 >> 3 is 0x10. Byte
    // 6 already begins the second row, whose first pixel is blank.
    EXPECT_EQ(b[4374 + 8 + 5], 0x10); // pixel 43
    EXPECT_EQ(b[4374 + 8 + 6], 0x00);
}

TEST(AppmgrWriter, RefusesWhatTheFileCannotHold)
{
    // One more than fits in each case: 39 applications for 38 slots, 23 pictures for 22 records.
    std::string manyApps, manyPictures;
    for (int i = 0; i < 39; i++)
        manyApps += "app A" + std::to_string(i) + "\nicon 1\n";
    for (int i = 0; i < 23; i++)
        manyPictures += "picture p" + std::to_string(i) + "\n" + Rows('.');
    struct Case {
        std::string text, error;
    } cases[] = {
        {"app 0123456789abcdef\nicon 1\n", "line 1: an application's name"},
        {"app \nicon 1\n", "line 1: an application's name"},
        {"app A\n", "line 1: application 'A' has no 'icon'"},
        {"icon 1\n", "line 1: 'icon' before the first 'app'"},
        {"app A\nicon 1\ntext25 " + std::string(65, 'x') + "\n", "line 3: 'text25' is longer"},
        {"app A\nicon 1\ntext89 " + std::string(27, 'x') + "\n", "line 3: 'text89' is longer"},
        {"app A\nicon 1\nword2 65536\n", "line 3: 'word2' needs a 16-bit number"},
        {"app A\nicon 1x\n", "line 2: 'icon' needs a number or a picture name"},
        {"app A\nicon pic\n", "line 1: no picture named 'pic'"},
        {"app A\nicon 1\nnmae B\n", "line 3: unknown directive 'nmae'"},
        {"picture p\n" + Rows('.', 31), "line 1: picture 'p' has fewer than 32 rows"},
        {"picture p\n" + Rows('.', 3) + "..#\n", "line 5: picture row 4 of 'p'"},
        {"picture p\n" + Rows('x', 32), "line 2: picture row 1 of 'p'"},
        {"picture p\n" + Rows('.') + "picture p\n" + Rows('.'), "line 34: picture 'p' is defined"},
        {manyApps, "more than 38 applications"},
        {manyPictures, "more than 22 pictures"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(workshop::appmgr::MakeAppmgr(c.text, error)) << c.error;
        // Only the beginning of the message is compared, so its ending can be reworded without
        // touching the table.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

class SampleDriveTest : public testsupport::PalmtopTest
{
};

// Goes through the built program, so the command line is covered along with the writer. Any change
// to the manifest or to the file layout needs the committed file packed again.
TEST_F(SampleDriveTest, CommittedFileIsWhatTheManifestPacks)
{
    fs::path packed = driveDir / "packed.dat";
    testsupport::ChildResult run = testsupport::RunProgram(
        GLYFKEEP_BINARY_DIR "/glyfkeep",
        {"pack", GLYFKEEP_SOURCE_DIR "/sample/apps.manifest", "-o", packed.string()});
    ASSERT_EQ(run.status, 0) << run.stdErr;
    std::string committed = Slurp(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT");
    EXPECT_EQ(committed, Slurp(packed.string()))
        << "rebuild it: glyfkeep pack sample/apps.manifest -o sample/drive-c/_DAT/APPMGR.DAT "
           "--force";
}

TEST_F(SampleDriveTest, EveryApplicationHasANameWithALaunchLetterAndAnIcon)
{
    // The file has to be on the test's drive before the table is loaded.
    WriteFile("_DAT/APPMGR.DAT", Slurp(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT"));
    vor::AppTable* table = vor::AppTableLoad(nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->iconCount, 3);
    int count = vor::AppCount(table), ownIcons = 0, longest = 0;
    EXPECT_GE(count, 10);
    // The icon lookup is repeated for each model, since an icon number that resolves on one need
    // not do so on another.
    for (int model : {95, 100, 200}) {
        machine->config.model = model;
        for (int i = 0; i < count; i++) {
            char name[16];
            int16_t icon;
            ASSERT_EQ(vor::AppEntryInfo(table, (int16_t)i, name, nullptr, nullptr, nullptr, nullptr,
                                        &icon),
                      1);
            EXPECT_NE(strchr(name, '&'), nullptr) << name;
            EXPECT_NE(vor::AppIcon(table, icon, vor::BuiltinIcon), nullptr)
                << name << " on model " << model;
            longest = std::max(longest, (int)strlen(name));
            // Counted on one model only, or the three passes would triple the sum. A non-negative
            // icon here is one of the file's own records.
            ownIcons += model == 200 && icon >= 0;
        }
    }
    // The sample keeps one name of the full 15 characters, the most that fits name[16] with its
    // terminator.
    EXPECT_EQ(longest, 15);
    EXPECT_EQ(ownIcons, table->iconCount);
    vor::MemFree(table);
}

} // namespace
