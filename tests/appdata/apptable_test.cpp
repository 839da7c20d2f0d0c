// The application manager's data in memory: which file lengths load, the entry slots
// with their texts and words, icon references and numbers, the alternate reference,
// built-in icons through the model-100 remap, and entries that lie past the bytes read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "appdata/apptable.h"
#include "appdata/builtin_icons.h"
#include "lxsim/heap.h"
#include "platform/mem.h"
#include "tests/support/palmtop.h"

namespace
{

// Images of APPMGR.DAT are put together in strings, written to the test drive and loaded through
// the fixture, which holds one current table and frees it on reload and at tear-down. Most icon
// checks then go in two steps: AppEntryInfo turns a slot's reference into an icon number, and
// AppIcon turns that number into a bitmap. Numbers from 0 up pick a record of the file, negative
// ones a built-in icon from the source function passed in. The built-in choice also depends on the
// machine's model, so a test sets that before it asks.
void Put(std::string& b, size_t offset, int word)
{
    // Low byte first, and negative words work too: -2 is stored as FE FF. The string must already
    // reach offset + 1.
    b[offset] = (char)(word & 0xFF);
    b[offset + 1] = (char)((word >> 8) & 0xFF);
}

// A file of the entry area and `records` icon records; record j's rows are all j + 1,
// so each record is told apart by its first row byte.
std::string AppFile(int records, int count)
{
    // The entry area is 4374 bytes: 38 slots of 115 bytes, starting at offset 4. Two records make
    // a file of 4774 bytes.
    std::string b(vor::APP_ICONS_OFFSET + 200 * records, '\0');
    Put(b, 2, count);
    for (int j = 0; j < records; j++) {
        size_t at = vor::APP_ICONS_OFFSET + 200 * j;
        Put(b, at, 1);
        Put(b, at + 2, 1);
        Put(b, at + 4, 44);
        Put(b, at + 6, 32);
        memset(&b[at + 8], j + 1, 192);
    }
    return b;
}

size_t Slot(int i)
{
    // Slot 1 starts at 4 + 115 = 119. Nothing is checked here: an index of 38 would land in the
    // first icon record.
    return vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * i;
}

void SetRefs(std::string& b, int slot, int ref, int alt)
{
    // The reference is the slot's first word and the alternate lies 8 bytes in; the words at 2 and
    // 6 are left alone.
    Put(b, Slot(slot), ref);
    Put(b, Slot(slot) + 8, alt);
}

int RecordOf(const vor::Bitmap* icon)
{
    // Undoes the j + 1 fill of AppFile, so it tells records apart only for icons built there; -1
    // stands for no icon.
    return icon ? vor::BitmapRows(icon)[0] - 1 : -1;
}

class AppTableTest : public testsupport::PalmtopTest
{
  protected:
    // Frees the table loaded before, so bitmaps taken from it must not be used after a reload. The
    // result is null when the file is refused, and callers assert on it where they go on to use
    // the table.
    vor::AppTable* Load(const std::string& bytes)
    {
        WriteFile("_DAT/APPMGR.DAT", bytes);
        vor::MemFree(table);
        table = vor::AppTableLoad(nullptr);
        return table;
    }
    void TearDown() override
    {
        // The table goes before the base class ends, the reverse of the order in which they were
        // set up.
        vor::MemFree(table);
        PalmtopTest::TearDown();
    }
    int16_t IconNumber(int index)
    {
        // An unlikely start value, so that a number left unwritten is not mistaken for a real
        // answer.
        int16_t n = 12345;
        EXPECT_EQ(vor::AppEntryInfo(table, (int16_t)index, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &n),
                  1);
        return n;
    }
    vor::AppTable* table = nullptr;
};

TEST_F(AppTableTest, AcceptsExactlyTheEntryAreaPlusWholeIconRecords)
{
    // A length loads when it is 4374 + 200 * n with n from -21 to 22, and n is then the icon
    // count. So 174 gives -21, a file that ends inside the entry area, and 8774 gives 22, while
    // 8974 would be a 23rd record and is refused.
    struct Case {
        int length;
        bool loads;
        int iconCount;
    } cases[] = {
        {0, false, 0},    {173, false, 0},  {174, true, -21}, {175, false, 0},
        {374, true, -20}, {4174, true, -1}, {4373, false, 0}, {4374, true, 0},
        {4375, false, 0}, {4574, true, 1},  {8574, true, 21}, {8774, true, 22},
        {8775, false, 0}, {8776, false, 0}, {8974, false, 0}, {10000, false, 0},
    };
    for (const Case& c : cases) {
        // Filled with 5Ah, the records have no icon header, which shows that loading does not
        // depend on their contents.
        std::string bytes(c.length, '\x5A');
        Load(bytes);
        ASSERT_EQ(table != nullptr, c.loads) << c.length;
        if (table) {
            EXPECT_EQ(table->iconCount, c.iconCount) << c.length;
            EXPECT_EQ(table->length, c.length) << c.length;
            EXPECT_EQ(memcmp(table->bytes, bytes.data(), c.length), 0) << c.length;
        }
    }
    EXPECT_EQ(vor::AppTableLoad("C:\\_DAT\\NONE.DAT"), nullptr);
}

TEST_F(AppTableTest, GivenPathIsReadInsteadOfTheDefault)
{
    WriteFile("OTHER/LIST.DAT", AppFile(3, 2));
    // Load reads the default path, so this table is set directly; TearDown still frees it. The
    // lower-case path must find the upper-case file.
    table = vor::AppTableLoad("c:\\other\\list.dat");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->iconCount, 3);
    EXPECT_EQ(vor::AppCount(table), 2);
}

int GiveUp(uint16_t)
{
    // Answering 0 lets the failed request come back as null, which the loader must pass on to its
    // caller.
    return 0;
}

TEST_F(AppTableTest, OutOfMemoryUnderAHookThatGivesUpIsNull)
{
    WriteFile("_DAT/APPMGR.DAT", AppFile(1, 1));
    vor::SetMemFailHook(GiveUp);
    // failAt counts requests from the heap's start: after 10 requests, 11 makes the very next one
    // fail.
    lxsim::Heap().failAt = (int64_t)lxsim::Heap().requests + 1;
    EXPECT_EQ(vor::AppTableLoad(nullptr), nullptr);
    // Exactly one failure: the request is not tried again once the hook has given up.
    EXPECT_EQ(lxsim::Heap().failures, 1u);
}

TEST_F(AppTableTest, EntryInfoCopiesTextsToTheirFirstZeroOrTheWholeField)
{
    std::string b = AppFile(0, 3);
    // Slot 0: every field full, no zero anywhere, so a copy that runs on shows.
    memset(&b[Slot(0) + 10], 'N', 115 - 10);
    // The text fields are 15 bytes at 10, 64 at 25 and 26 at 89. These 15 characters go in without
    // a closing zero, so the reader has to stop at the field's end and add one.
    memcpy(&b[Slot(0) + 10], "&Financial Calc", 15);
    Put(b, Slot(0) + 2, -2);
    Put(b, Slot(0) + 6, 0x1234);
    // Slot 1: short texts with zeros.
    memcpy(&b[Slot(1) + 10], "P&hone Book", 12);
    // The count takes in the literal's closing zero: 13 characters and one zero.
    memcpy(&b[Slot(1) + 25], "C:\\BIN\\PB.EXE", 14);
    memcpy(&b[Slot(1) + 89], "-x", 3);
    ASSERT_NE(Load(b), nullptr);

    struct Out {
        // Each buffer is the field, one byte for the closing zero and 4 guard bytes, such as 15 +
        // 1 + 4 for the name.
        char name[16 + 4], text25[65 + 4], text89[27 + 4];
    };
    Out out;
    memset(&out, '#', sizeof out);
    int16_t word6 = 0, word2 = 0;
    ASSERT_EQ(
        vor::AppEntryInfo(table, 0, out.name, out.text25, out.text89, &word6, &word2, nullptr), 1);
    EXPECT_STREQ(out.name, "&Financial Calc");
    EXPECT_EQ(std::string(out.text25), std::string(64, 'N'));
    EXPECT_EQ(std::string(out.text89), std::string(26, 'N'));
    EXPECT_EQ(out.name[16], '#'); // nothing written past the 16-byte buffer
    EXPECT_EQ(out.text25[65], '#');
    EXPECT_EQ(out.text89[27], '#');
    EXPECT_EQ(word6, 0x1234);
    EXPECT_EQ(word2, -2);

    // Outputs passed as null are skipped. The buffers still hold slot 0's longer texts, so a
    // missing closing zero would show.
    ASSERT_EQ(
        vor::AppEntryInfo(table, 1, out.name, out.text25, out.text89, nullptr, nullptr, nullptr),
        1);
    EXPECT_STREQ(out.name, "P&hone Book");
    EXPECT_STREQ(out.text25, "C:\\BIN\\PB.EXE");
    EXPECT_STREQ(out.text89, "-x");
}

TEST_F(AppTableTest, IndexOutsideTheListWritesNothing)
{
    // An index is good when it is from 0 to below the count, below 38, and its whole slot lies in
    // the bytes read. In 4174 bytes slot 35 ends at 4144 and fits, but slot 36 would end at 4259.
    // With two records the bytes where slots 38 and 39 would lie do exist, so only the limit of 38
    // refuses them.
    struct Case {
        std::string bytes;
        int index;
        int ok;
    } cases[] = {
        {AppFile(0, 3), 2, 1},
        {AppFile(0, 3), 3, 0},
        {AppFile(0, 3), -1, 0},
        {AppFile(0, 0), 0, 0},
        {AppFile(0, -5), 0, 0},
        // Count word larger than the 38 slots: the slots after them are absent.
        {AppFile(2, 40), 37, 1},
        {AppFile(2, 40), 38, 0},
        {AppFile(2, 40), 39, 0},
        // A short file holds slot 0 (bytes 4-118) of its 174 bytes, but not slot 1.
        {AppFile(0, 5).substr(0, 174), 0, 1},
        {AppFile(0, 5).substr(0, 174), 1, 0},
        {AppFile(0, 38).substr(0, 4174), 35, 1},
        {AppFile(0, 38).substr(0, 4174), 36, 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Load(c.bytes), nullptr);
        char name[16] = "untouched";
        int16_t word6 = 77, word2 = 77, icon = 77;
        EXPECT_EQ(vor::AppEntryInfo(table, (int16_t)c.index, name, nullptr, nullptr, &word6, &word2,
                                    &icon),
                  c.ok)
            << c.bytes.size() << " bytes, index " << c.index;
        if (!c.ok) {
            EXPECT_STREQ(name, "untouched");
            EXPECT_EQ(word6 + word2 + icon, 3 * 77);
        }
    }
    // Without a table the answer is 0, the same as for an index outside the list.
    EXPECT_EQ(vor::AppEntryInfo(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
}

TEST_F(AppTableTest, CountIsTheWordAtOffsetTwoUnchecked)
{
    for (int count : {0, 1, 38, 40, 1000, -1}) {
        // The signed word comes back even when it is 1000 or -1, so it does not tell how many
        // entries can be read; AppEntryInfo checks each index itself.
        ASSERT_NE(Load(AppFile(0, count)), nullptr);
        EXPECT_EQ(vor::AppCount(table), count);
    }
}

TEST_F(AppTableTest, ReferencesBecomeIconNumbersAndIcons)
{
    std::string b = AppFile(2, 7);
    // With two records the alternate would be taken at reference 36, which is not in this list, so
    // the alternate 5 must have no effect.
    const int refs[] = {0, 20, -1, -2, -3, 21, 18};
    for (int i = 0; i < 7; i++)
        SetRefs(b, i, refs[i], 5);
    ASSERT_NE(Load(b), nullptr);
    // Any remap for model 100 would change which stored icon comes back, so another model is set.
    machine->config.model = 200;
    // The number is -1 - reference: 20 becomes -21, -1 becomes 0 and -2 becomes 1. The same sum
    // turns -21 back into built-in 20.
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(IconNumber(i), -1 - refs[i]) << refs[i];

    EXPECT_EQ(vor::AppIcon(table, IconNumber(0), vor::BuiltinIcon),
              (const vor::Bitmap*)vor::BuiltinIconData[0]);
    EXPECT_EQ(vor::AppIcon(table, IconNumber(1), vor::BuiltinIcon),
              (const vor::Bitmap*)vor::BuiltinIconData[20]);
    EXPECT_EQ(RecordOf(vor::AppIcon(table, IconNumber(2), vor::BuiltinIcon)), 0);
    EXPECT_EQ(RecordOf(vor::AppIcon(table, IconNumber(3), vor::BuiltinIcon)), 1);
    EXPECT_EQ(vor::AppIcon(table, IconNumber(4), vor::BuiltinIcon), nullptr); // no record 2
    EXPECT_EQ(vor::AppIcon(table, IconNumber(5), vor::BuiltinIcon), nullptr); // no built-in 21
    EXPECT_EQ(vor::AppIcon(table, IconNumber(6), vor::BuiltinIcon),
              (const vor::Bitmap*)vor::BuiltinIconData[vor::BUILTIN_EMPTY_FRAME]);

    // With one record only, -2 finds nothing.
    ASSERT_NE(Load(AppFile(1, 1)), nullptr);
    EXPECT_EQ(vor::AppIcon(table, 1, vor::BuiltinIcon), nullptr);
    EXPECT_EQ(RecordOf(vor::AppIcon(table, 0, vor::BuiltinIcon)), 0);
    EXPECT_EQ(vor::AppIcon(nullptr, 0, vor::BuiltinIcon), nullptr);
    // A built-in number with no source to ask gives null.
    EXPECT_EQ(vor::AppIcon(table, -1, nullptr), nullptr);
}

TEST_F(AppTableTest, RecordThatIsNoIconGivesNone)
{
    std::string b = AppFile(2, 1);
    Put(b, vor::APP_ICONS_OFFSET + 200 + 6, 31); // record 1: 44 x 31
    // The file still loads, and the bad header costs only its own record: record 0 is still found.
    ASSERT_NE(Load(b), nullptr);
    EXPECT_EQ(RecordOf(vor::AppIcon(table, 0, vor::BuiltinIcon)), 0);
    EXPECT_EQ(vor::AppIcon(table, 1, vor::BuiltinIcon), nullptr);
}

TEST_F(AppTableTest, NoRecordsOrANegativeCountFindNoRecord)
{
    // The two files have icon counts of 0 and -1. If -1 were compared as unsigned, every number
    // would pass as a record and AppIcon would read past the bytes loaded.
    for (const std::string& bytes : {AppFile(0, 1), AppFile(0, 1).substr(0, 4174)}) {
        ASSERT_NE(Load(bytes), nullptr);
        for (int16_t n : {0, 1, 21, 32767})
            EXPECT_EQ(vor::AppIcon(table, n, vor::BuiltinIcon), nullptr) << bytes.size();
    }
}

TEST_F(AppTableTest, AlternateReferenceIsTakenWhenTheReferenceIs38MinusTheRecordCount)
{
    // When the reference equals 38 - records, the number comes from the alternate: with 3 records
    // and reference 35, alternate 4 gives -5. With no records that reference is 38. Otherwise the
    // alternate is ignored.
    struct Case {
        int records, ref, alt, number;
    } cases[] = {
        {2, 36, -2, 1},   // 38 - 2: the alternate, record 1
        {2, 36, 4, -5},   // 38 - 2: the alternate, built-in 4
        {3, 36, -2, -37}, // not 38 - 3: built-in 36, which does not exist
        {3, 35, 4, -5},   {0, 38, 7, -8},
    };
    for (const Case& c : cases) {
        std::string b = AppFile(c.records, 1);
        SetRefs(b, 0, c.ref, c.alt);
        ASSERT_NE(Load(b), nullptr);
        EXPECT_EQ(IconNumber(0), c.number) << c.records << " records, ref " << c.ref;
    }
    std::string b = AppFile(3, 1);
    SetRefs(b, 0, 36, -2);
    ASSERT_NE(Load(b), nullptr);
    // The alternate is no second try: -37 asks for built-in 36, and the result is null although
    // record 1 exists.
    EXPECT_EQ(vor::AppIcon(table, IconNumber(0), vor::BuiltinIcon), nullptr);
}

TEST_F(AppTableTest, ModelIsAskedAnewForEveryBuiltinIcon)
{
    std::string b = AppFile(0, 2);
    SetRefs(b, 0, 8, 0);
    SetRefs(b, 1, 19, 0);
    ASSERT_NE(Load(b), nullptr);
    const vor::Bitmap* stored[21];
    for (int i = 0; i < 21; i++)
        stored[i] = (const vor::Bitmap*)vor::BuiltinIconData[i];
    // The table stays loaded while the model changes back and forth, so a model remembered from an
    // earlier call would give the wrong icon. On model 100, built-in 8 becomes 16 and 19 becomes
    // the empty frame; the other models here keep 8 and 19.
    struct Case {
        int model, entry, storedIcon;
    } cases[] = {
        {100, 0, 16}, {95, 0, 8}, {200, 0, 8},
        {100, 0, 16}, {0, 0, 8},  {100, 1, vor::BUILTIN_EMPTY_FRAME},
        {200, 1, 19},
    };
    for (const Case& c : cases) {
        machine->config.model = c.model; // the machine answers identification afresh
        EXPECT_EQ(vor::AppIcon(table, IconNumber(c.entry), vor::BuiltinIcon), stored[c.storedIcon])
            << "model " << c.model << " entry " << c.entry;
    }
}

// The source is a plain function with nowhere to keep state, so what it was asked is left here for
// the test to read.
int16_t askedNumber, askedModel;
// The header of a 44 x 32 icon except for its first word, 2 instead of 1, so that word alone is
// the reason to refuse it.
uint8_t notAnIcon[200] = {2, 0, 1, 0, 44, 0, 32, 0};
const vor::Bitmap* RecordingSource(int16_t number, int16_t model)
{
    askedNumber = number;
    askedModel = model;
    // Number 3 gets the bad bitmap; other numbers go on to the real built-in icons.
    return number == 3 ? (const vor::Bitmap*)notAnIcon : vor::BuiltinIcon(number, model);
}

TEST_F(AppTableTest, SourceGetsTheBuiltinNumberAndModelAndMustAnswerAnIcon)
{
    // No entries and no records: built-in numbers need a loaded table but nothing in it.
    ASSERT_NE(Load(AppFile(0, 0)), nullptr);
    machine->config.model = 95;
    // -1 - (-6) is 5, the number the source must be given.
    EXPECT_EQ(vor::AppIcon(table, -6, RecordingSource),
              (const vor::Bitmap*)vor::BuiltinIconData[5]);
    EXPECT_EQ(askedNumber, 5);
    EXPECT_EQ(askedModel, 95);
    EXPECT_EQ(vor::AppIcon(table, -4, RecordingSource), nullptr);
    // The source was asked for 3, so the null above comes from refusing its answer, not from
    // skipping the call.
    EXPECT_EQ(askedNumber, 3);
}

} // namespace
