// APPMGR.DAT of every length from 0 to 9,000 bytes, random contents from a fixed seed and
// a random entry count: taken exactly at 174 + 200 m bytes (m = 0..43), refused with the
// fatal line and status 1 at every other length, and no list line ever made of bytes the
// file did not hold. Every length goes through the loader in this process (with the
// unread part of the table poisoned under AddressSanitizer) and through a whole picker
// run in a child. Under AddressSanitizer a fork costs some 20 ms, so there the picker runs
// take a sample: every accepted length with its neighbours, the ends, and every 50th.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "picker/picker.h"
#include "appdata/apptable.h"
#include "platform/mem.h"
#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"
#include "tests/support/palmtop.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RELIABILITY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RELIABILITY_ASAN 1
#endif
#ifdef RELIABILITY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace reliability
{
namespace
{

constexpr size_t kLongest = 9000;

#ifdef RELIABILITY_ASAN
constexpr bool kSampleRuns = true;
#else
constexpr bool kSampleRuns = false;
#endif

bool Acceptable(size_t length)
{
    return length >= 174 && length <= 8774 && (length - 174) % 200 == 0;
}

bool InSample(size_t length)
{
    return Acceptable(length) || Acceptable(length + 1) || Acceptable(length - 1) || length < 8 ||
           (length >= 8770 && length <= 8780) || length % 50 == 0 || length == kLongest;
}

// The file of one length: random bytes, and a count word that is sometimes small enough
// to list the slots the file holds and sometimes anything a 16-bit word can be.
Bytes RandomAppmgr(size_t length, std::mt19937& random)
{
    Bytes file(length, '\0');
    for (char& byte : file)
        byte = (char)(random() & 0xFF);
    int count = random() % 2 ? (int)(random() % 111) - 50 : (int)(int16_t)(random() & 0xFFFF);
    if (length >= 4) {
        file[2] = (char)(count & 0xFF);
        file[3] = (char)((count >> 8) & 0xFF);
    }
    return file;
}

std::string ExpectedLine(const Bytes& file, size_t slot)
{
    std::string name;
    for (size_t i = 0; i < 15 && file[slot + 10 + i] != 0; ++i)
        name += file[slot + 10 + i];
    return " " + name + std::string(15 - name.size(), ' ');
}

void Poison(void* from, size_t size)
{
#ifdef RELIABILITY_ASAN
    ASAN_POISON_MEMORY_REGION(from, size);
#else
    (void)from;
    (void)size;
#endif
}

void Unpoison(void* from, size_t size)
{
#ifdef RELIABILITY_ASAN
    ASAN_UNPOISON_MEMORY_REGION(from, size);
#else
    (void)from;
    (void)size;
#endif
}

class AppmgrLength : public testsupport::PalmtopTest
{
};

TEST_F(AppmgrLength, EveryLengthThroughTheLoaderAndTheListLines)
{
    std::mt19937 random(1995);
    int accepted = 0, namesShown = 0;
    for (size_t length = 0; length <= kLongest; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        Bytes file = RandomAppmgr(length, random);
        WriteFile("_DAT/APPMGR.DAT", file);
        vor::AppTable* table = vor::AppTableLoad(nullptr);
        ASSERT_EQ(table != nullptr, Acceptable(length));
        if (!table)
            continue;
        ++accepted;
        // The part of the table the file did not fill is no one's to read.
        Poison(table->bytes + length, vor::APP_TABLE_ROOM - length);
        int16_t count = vor::AppCount(table);
        picker::PickerTable = table;
        for (int16_t line = -2; line <= 40; ++line) {
            std::string text = picker::ListLineText(line);
            size_t slot = 4 + 115 * (size_t)(line < 0 ? 0 : line);
            bool listed = line >= 0 && line < count && line < 38;
            if (listed && slot + 115 <= length) {
                EXPECT_EQ(text, ExpectedLine(file, slot)) << "line " << line;
                namesShown += text != std::string(16, ' ');
            } else if (!listed || slot + 25 > length) {
                // No name from past the bytes read, nor for an index the list does not have.
                EXPECT_EQ(text, std::string(16, ' ')) << "line " << line;
            }
        }
        picker::PickerTable = nullptr;
        Unpoison(table->bytes + length, vor::APP_TABLE_ROOM - length);
        vor::MemFree(table);
        if (HasFailure())
            break;
    }
    EXPECT_EQ(accepted, 44);
    EXPECT_GT(namesShown, 0) << "some lengths must list names, or the check proves nothing";
    std::printf("loader: %zu lengths, %d accepted, %d names listed\n", kLongest + 1, accepted,
                namesShown);
}

// The picker runs are split by length into shards that ctest runs side by side: each shard
// takes one stretch of lengths (so some of the accepted ones, which cost the most), and every
// shard draws the files of all lengths from the one seed, so that a length's file is the same
// whatever the number of shards.
constexpr int kShards = 8;

class AppmgrLengthRun : public ::testing::TestWithParam<int>
{
};

TEST_P(AppmgrLengthRun, EveryLengthThroughAWholePickerRun)
{
    const size_t shard = (size_t)GetParam();
    TempDrive drive;
    std::mt19937 random(2005);
    PickerRun run;
    run.drive = drive.root;
    // To the last line and OK; Esc ends a confirmation when the line had an icon.
    run.keys = Keys("End Up Enter Esc");
    int accepted = 0, refused = 0, saved = 0, lengths = 0, acceptable = 0;
    auto started = std::chrono::steady_clock::now();
    for (size_t length = 0; length <= kLongest; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        Bytes file = RandomAppmgr(length, random);
        if (length * kShards / (kLongest + 1) != shard || (kSampleRuns && !InSample(length)))
            continue;
        ++lengths;
        acceptable += Acceptable(length);
        WriteBytes(drive.dat() / "APPMGR.DAT", file);
        std::filesystem::remove(drive.dat() / "SAVED.ICN");
        PickerOutcome outcome = RunPicker(run);
        EXPECT_TRUE(outcome.exited && outcome.reported) << "signal " << outcome.signal;
        EXPECT_FALSE(outcome.timedOut || outcome.scriptRanOut);
        EXPECT_FALSE(outcome.graphicsAtEnd);
        if (Acceptable(length)) {
            ++accepted;
            EXPECT_EQ(outcome.status, 0);
            EXPECT_TRUE(outcome.returned);
            EXPECT_EQ(outcome.stdErr, "");
            EXPECT_EQ(outcome.bytesHeldAtEnd, 0u);
            saved += std::filesystem::exists(drive.dat() / "SAVED.ICN");
        } else {
            ++refused;
            EXPECT_EQ(outcome.status, 1);
            EXPECT_EQ(outcome.stdErr, "Fatal error: Could not load APPMGR.DAT\n");
        }
        if (::testing::Test::HasFailure())
            break;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Every length of the shard ran, and the shard had lengths of both kinds.
    EXPECT_EQ(accepted, acceptable);
    EXPECT_EQ(accepted + refused, lengths);
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    std::printf("picker, shard %zu of %d: %d runs (%d accepted, %d refused, %d saved an icon) in "
                "%.1f s\n",
                shard, kShards, accepted + refused, accepted, refused, saved, seconds);
}

INSTANTIATE_TEST_SUITE_P(EighthsOfTheLengths, AppmgrLengthRun, ::testing::Range(0, kShards));

} // namespace
} // namespace reliability
