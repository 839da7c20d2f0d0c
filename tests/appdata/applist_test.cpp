// The edited application list on its own: the pool of icon records (shared, counted against
// the file's 22, compacted when full of records no entry uses), the reference that defers to
// the alternate one kept meaning the same icon when the record count changes, texts written
// only when they differ, and launch letters.
#include <gtest/gtest.h>

#include <cstring>

#include "appdata/applist.h"
#include "platform/mem.h"
#include "tests/support/drive_files.h"
#include "tests/support/palmtop.h"

namespace
{

using reliability::Bytes;

class AppListTest : public testsupport::PalmtopTest
{
  protected:
    vor::AppList* Open(const Bytes& bytes)
    {
        WriteFile("_DAT/APPMGR.DAT", bytes);
        list = vor::AppListOpen("C:\\_DAT\\APPMGR.DAT");
        return list;
    }
    void TearDown() override
    {
        vor::AppListClose(list);
        PalmtopTest::TearDown();
    }
    Bytes Built()
    {
        vor::AppListBuild(list);
        return Bytes((const char*)list->out, list->outLength);
    }
    static int16_t Word(const Bytes& bytes, size_t at)
    {
        return (int16_t)((uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8);
    }
    vor::AppList* list = nullptr;
};

const vor::Bitmap* Icon(const Bytes& bytes)
{
    return (const vor::Bitmap*)bytes.data();
}

TEST_F(AppListTest, OpensOnlyTheLengthsTheApplicationManagerWrites)
{
    EXPECT_FALSE(Open(Bytes(4174, '\0'))) << "a negative record count";
    EXPECT_FALSE(Open(Bytes(4375, '\0')));
    ASSERT_TRUE(Open(Bytes(4374, '\0')));
    EXPECT_EQ(list->count, 0);
    EXPECT_FALSE(vor::AppListChanged(list));
}

// The 22nd record is taken, a 23rd refused; a record shared by two entries counts once, and a
// record that lost its last user no longer counts.
TEST_F(AppListTest, RecordsAreSharedAndCountedAgainstTwentyTwo)
{
    std::vector<reliability::App> apps;
    std::vector<Bytes> icons;
    for (int i = 0; i < 23; ++i)
        apps.push_back({"&" + std::string(1, (char)('A' + i)), (int16_t)(i < 21 ? -1 - i : 3)});
    for (int j = 0; j < 21; ++j)
        icons.push_back(reliability::IconBytes(j + 1));
    ASSERT_TRUE(Open(reliability::AppmgrBytes(apps, icons)));
    EXPECT_EQ(vor::AppListRecordsUsed(list), 21);
    const Bytes a = reliability::IconBytes(60), b = reliability::IconBytes(61);
    EXPECT_EQ(vor::AppListSetIconBytes(list, 21, Icon(a)), vor::APPLIST_DONE);
    EXPECT_EQ(vor::AppListSetIconBytes(list, 22, Icon(a)), vor::APPLIST_DONE) << "shared";
    EXPECT_EQ(vor::AppListRecordsUsed(list), 22);
    EXPECT_EQ(vor::AppListSetIconBytes(list, 22, Icon(b)), vor::APPLIST_FULL_RECORDS);
    EXPECT_EQ(vor::AppListIconNumber(list, 22), -22) << "the entry as it was";
    // Entry 0 gives up record 0: now a new record fits.
    EXPECT_EQ(vor::AppListSetBuiltinIcon(list, 0, 5), vor::APPLIST_DONE);
    EXPECT_EQ(vor::AppListSetIconBytes(list, 22, Icon(b)), vor::APPLIST_DONE);
    Bytes out = Built();
    EXPECT_EQ(out.size(), 8774u);
    EXPECT_EQ(Word(out, 4 + 115 * 1), -1) << "record 1 is record 0 now";
    EXPECT_EQ(out.substr(4374 + 200 * 20, 200), a);
    EXPECT_EQ(out.substr(4374 + 200 * 21, 200), b);
}

// One entry given a new icon again and again fills the pool with records nobody uses; they are
// dropped to make room, and the file keeps only the last.
TEST_F(AppListTest, APoolFullOfUnusedRecordsIsCompacted)
{
    ASSERT_TRUE(
        Open(reliability::AppmgrBytes({{"&One", -1}, {"&Two", 4}}, {reliability::IconBytes(1)})));
    for (int i = 0; i < 3 * vor::APPLIST_RECORD_ROOM; ++i)
        ASSERT_EQ(vor::AppListSetIconBytes(list, 1, Icon(reliability::IconBytes(100 + i))),
                  vor::APPLIST_DONE)
            << i;
    EXPECT_LE(list->recordCount, vor::APPLIST_RECORD_ROOM);
    Bytes out = Built();
    ASSERT_EQ(out.size(), 4374u + 400);
    EXPECT_EQ(out.substr(4374, 200), reliability::IconBytes(1));
    EXPECT_EQ(out.substr(4574, 200),
              reliability::IconBytes(100 + 3 * vor::APPLIST_RECORD_ROOM - 1));
    EXPECT_EQ(Word(out, 4 + 115), -2);
    EXPECT_EQ(memcmp(vor::AppListIcon(list, 1), out.data() + 4574, 200), 0);
}

// A reference equal to 38 - k defers to the alternate one. When the record count changes, an
// entry that deferred still does, and one whose built-in number becomes 38 - k gets its
// alternate reference set to the same number, so that both keep their icons.
TEST_F(AppListTest, TheDeferringReferenceFollowsTheRecordCount)
{
    Bytes start = reliability::AppmgrBytes({{"&Defers", 36}, {"&Builtin", 35}, {"&New", 0}},
                                           {reliability::IconBytes(1), reliability::IconBytes(2)});
    start[4 + 8] = (char)0xFE, start[4 + 9] = (char)0xFF; // Defers: alternate record 1
    start[4 + 115 + 8] = 7, start[4 + 115 + 9] = 0;       // Builtin: alternate 7
    ASSERT_TRUE(Open(start));
    EXPECT_EQ(vor::AppListIconNumber(list, 0), -2) << "record 1, through the alternate";
    EXPECT_EQ(Built(), start);
    ASSERT_EQ(vor::AppListSetIconBytes(list, 2, Icon(reliability::IconBytes(3))),
              vor::APPLIST_DONE);
    Bytes out = Built();
    ASSERT_EQ(out.size(), 4374u + 600);
    EXPECT_EQ(Word(out, 4), 35) << "still 38 - k";
    EXPECT_EQ(Word(out, 4 + 8), -2);
    EXPECT_EQ(Word(out, 4 + 115), 35);
    EXPECT_EQ(Word(out, 4 + 115 + 8), 35) << "the alternate now names the same built-in number";
    vor::AppTable table{3, (uint16_t)out.size(), {}};
    memcpy(table.bytes, out.data(), out.size());
    int16_t number = 0;
    ASSERT_TRUE(vor::AppEntryInfo(&table, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &number));
    EXPECT_EQ(number, 1) << "the reader finds record 1";
    ASSERT_TRUE(vor::AppEntryInfo(&table, 1, nullptr, nullptr, nullptr, nullptr, nullptr, &number));
    EXPECT_EQ(number, -36) << "and built-in number 35";
}

TEST_F(AppListTest, TextsAreWrittenOnlyWhenTheyDifferAndLettersAreCompared)
{
    Bytes start = reliability::AppmgrBytes({{"&Memo", 2}, {"&memory", 3}, {"No letter&", 4}}, {});
    start[4 + 10 + 6] = 0x55; // after "&Memo" and its zero
    ASSERT_TRUE(Open(start));
    vor::AppListSetTexts(list, 0, "&Memo", "", nullptr);
    EXPECT_EQ(Built(), start) << "the same texts leave the bytes after their ends";
    EXPECT_EQ(vor::AppListLetter(list, 0), 'M');
    EXPECT_TRUE(vor::AppListLetterShared(list, 0)) << "letters compare in either case";
    EXPECT_EQ(vor::AppListLetter(list, 2), 0);
    EXPECT_FALSE(vor::AppListLetterShared(list, 2));
    vor::AppListSetTexts(list, 1, "Memo&ry", nullptr, nullptr);
    EXPECT_FALSE(vor::AppListLetterShared(list, 0));
    vor::AppListSetTexts(list, 0, "Memo pad, long name", nullptr, nullptr);
    Bytes out = Built();
    EXPECT_EQ(out.substr(14, 15), "Memo pad, long ") << "cut at the field's 15";
}

} // namespace
