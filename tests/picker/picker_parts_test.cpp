// The picker's own pieces run in-process on a fresh emulated palmtop: the list lines it
// formats and the keys it hands to an active task manager at start.
#include <gtest/gtest.h>

#include "picker/picker.h"
#include "platform/mem.h"
#include "platform/vor.h"
#include "tests/support/launcher_process.h"
#include "tests/support/palmtop.h"

namespace e2e
{
namespace
{

class PickerParts : public testsupport::PalmtopTest
{
  protected:
    void TearDown() override
    {
        vor::MemFree(picker::PickerTable);
        picker::PickerTable = nullptr;
        PalmtopTest::TearDown();
    }
};

TEST_F(PickerParts, ListLinesAreOneBlankAndFifteenCharacters)
{
    // The name field holds 15 characters; the first name fills it without a zero byte.
    WriteFile("_DAT/APPMGR.DAT", AppmgrBytes({{"Fifteen chars!!", -1}, {"Bo", 0}}, {}));
    picker::PickerTable = vor::AppTableLoad(nullptr);
    ASSERT_NE(picker::PickerTable, nullptr);
    struct Case {
        int16_t line;
        const char* text;
    };
    const Case cases[] = {
        {0, " Fifteen chars!!"},
        {1, " Bo             "},
        {2, "                "}, // past the list
        {-1, "                "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_STREQ(picker::ListLineText(c.line), c.text);
    }
    // One buffer for every call.
    EXPECT_EQ(picker::ListLineText(0), picker::ListLineText(1));
}

struct TaskCase {
    const char* what;
    std::vector<lxsim::Task> tasks;
    int waits;           // keyboard reads at start
    size_t leftBuffered; // keys left in the BIOS buffer
    lxsim::VectorState vectors = lxsim::VectorState::Installed;
};

class StartKeys : public PickerParts, public ::testing::WithParamInterface<TaskCase>
{
  protected:
    StartKeys() { bootOnSetUp = false; }
};

TEST_P(StartKeys, TaskManagerKeysOnlyForAnActiveA400Task)
{
    lxsim::MachineConfig config;
    config.driveC = driveDir;
    config.tasks = GetParam().tasks;
    config.vectors = GetParam().vectors;
    Boot(config);
    ASSERT_EQ(vor::VorInit(1), 1); // model 200: the extended keyboard functions
    int waits = 0;
    machine->keyboard.onWait = [&] { ++waits; };

    picker::StuffTaskKeys();
    EXPECT_EQ(waits, GetParam().waits);
    ASSERT_EQ(machine->keyboard.Buffered(), GetParam().leftBuffered);
    // What is left is the two Escapes, in the order stored.
    for (size_t i = 0; i < GetParam().leftBuffered; ++i)
        EXPECT_EQ(vor::ReadKey(), 0x011B);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, StartKeys,
    ::testing::Values(
        TaskCase{"none", {}, 0, 0}, TaskCase{"other hot keys", {{0xB000, 1}, {0xB400, 1}}, 0, 0},
        TaskCase{"A400 closed", {{0xA400, 0}}, 0, 0},
        TaskCase{"A400 without system services", {{0xA400, 1}}, 0, 0, lxsim::VectorState::Absent},
        TaskCase{"A400 active", {{0xB000, 1}, {0xA400, 1}}, 1, 2},
        TaskCase{"A400 suspended", {{0xA400, 2}}, 1, 2}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return name;
    });

} // namespace
} // namespace e2e
