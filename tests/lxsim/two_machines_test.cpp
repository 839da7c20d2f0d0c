// Two emulated palmtops in one process: each one's screen, graphics pen, drive, keyboard
// queue, identification, mouse and heap counts are its own, whichever is installed behind
// the seam, and destroying one leaves the other as it was.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "lxsim/heap.h"
#include "lxsim/machine.h"
#include "seam/dos.h"
#include "seam/heap.h"
#include "seam/int15.h"
#include "seam/int16.h"
#include "seam/int33.h"
#include "seam/int5f.h"

namespace
{

namespace fs = std::filesystem;

constexpr uint16_t kKeyA = 0x1E61, kKeyB = 0x3062;

class TwoMachines : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (fs::path* dir : {&driveA, &driveB}) {
            std::string pattern = (fs::temp_directory_path() / "glyfkeep-two-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            *dir = pattern;
        }
        lxsim::MachineConfig a;
        a.model = 100;
        a.driveC = driveA;
        lxsim::MachineConfig b;
        b.model = 95;
        b.driveC = driveB;
        b.mouse = false;
        b.heapLimit = 1000;
        machineA = std::make_unique<lxsim::Machine>(a);
        machineB = std::make_unique<lxsim::Machine>(b); // built last: installed now
    }
    void TearDown() override
    {
        machineB.reset();
        machineA.reset();
        std::error_code ec;
        fs::remove_all(driveA, ec);
        fs::remove_all(driveB, ec);
    }

    static void Graphics(uint8_t function, uint8_t al, int x = 0, int y = 0)
    {
        vor::Regs regs{};
        regs.ax = vor::RegsAx(function, al);
        regs.cx = (uint16_t)x;
        regs.dx = (uint16_t)y;
        vor::Int5F(regs);
    }
    static uint16_t IdentifiedCx()
    {
        vor::Regs regs{};
        regs.ax = vor::IDENTIFY_CALL;
        vor::Int15(regs);
        return regs.cx;
    }
    static void StoreKey(uint16_t key)
    {
        vor::Regs regs{};
        regs.ax = vor::RegsAx(vor::KEYBOARD_STORE, 0);
        regs.cx = key;
        vor::Int16(regs);
    }
    // The key waiting, or 0 (the test call never waits).
    static uint16_t WaitingKey()
    {
        vor::Regs regs{};
        regs.ax = vor::RegsAx(vor::KEYBOARD_TEST, 0);
        vor::Int16(regs);
        return (regs.flags & vor::FLAG_ZERO) ? 0 : regs.ax;
    }
    static bool MouseThere()
    {
        vor::Regs regs{};
        regs.ax = vor::MOUSE_RESET;
        vor::Int33(regs);
        return regs.ax == vor::MOUSE_PRESENT;
    }
    static bool WriteDos(const char* path, const std::string& bytes)
    {
        vor::DosFile* file = vor::DosOpen(path, "wb");
        if (!file)
            return false;
        bool written = vor::DosWrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return vor::DosClose(file) == 0 && written;
    }
    // The file's bytes through the DOS calls; "(none)" when it does not open.
    static std::string ReadDos(const char* path)
    {
        vor::DosFile* file = vor::DosOpen(path, "rb");
        if (!file)
            return "(none)";
        char buffer[64];
        size_t got = vor::DosRead(buffer, 1, sizeof buffer, file);
        vor::DosClose(file);
        return std::string(buffer, got);
    }

    fs::path driveA, driveB;
    std::unique_ptr<lxsim::Machine> machineA, machineB;

    // The steps of one session on both machines, each leaving what the next one checks.
    // A: graphics mode, the pen at (10, 10), a file, a key and a block.
    void StartOnA()
    {
        machineA->Install();
        EXPECT_EQ(IdentifiedCx(), vor::IDENTIFY_100LX_200LX);
        EXPECT_TRUE(MouseThere());
        Graphics(vor::GFX_FN_SET_MODE, 0x06);
        Graphics(vor::GFX_FN_MOVE_TO, 0, 10, 10);
        ASSERT_TRUE(WriteDos("C:\\A.TXT", "from A"));
        StoreKey(kKeyA);
        blockA = vor::HeapAlloc(100);
        ASSERT_NE(blockA, nullptr);
        heapA = machineA->heap.counters;
        lcdA = machineA->lcd;
    }
    // B: its own model, no mouse, its own pen, file, key and block.
    void WorkOnB()
    {
        machineB->Install();
        EXPECT_EQ(IdentifiedCx(), vor::IDENTIFY_95LX);
        EXPECT_FALSE(MouseThere());
        EXPECT_EQ(WaitingKey(), 0) << "A's key is not B's";
        EXPECT_EQ(ReadDos("C:\\A.TXT"), "(none)") << "A's file is not on B's drive";
        Graphics(vor::GFX_FN_SET_MODE, 0x06);
        Graphics(vor::GFX_FN_MOVE_TO, 0, 300, 100);
        Graphics(vor::GFX_FN_BOX, 1, 320, 120);
        ASSERT_TRUE(WriteDos("C:\\B.TXT", "from B"));
        StoreKey(kKeyB);
        blockB = vor::HeapAlloc(40);
        ASSERT_NE(blockB, nullptr);
        EXPECT_EQ(vor::HeapAlloc(1000), nullptr) << "B's heap has B's limit";
        EXPECT_EQ(&lxsim::Heap(), &machineB->heap.counters);
        EXPECT_TRUE(machineB->lcd.Get(310, 110));
        EXPECT_EQ(machineA->lcd.bits, lcdA->bits) << "B's drawing is not on A's screen";
        EXPECT_EQ(machineA->heap.counters.requests, heapA->requests);
        EXPECT_EQ(machineA->heap.counters.inUse, 100u);
        lcdB = machineB->lcd;
    }
    // A again: its pen, screen, key, drive and heap as A left them.
    void BackOnA()
    {
        machineA->Install();
        EXPECT_EQ(IdentifiedCx(), vor::IDENTIFY_100LX_200LX);
        EXPECT_TRUE(MouseThere());
        EXPECT_EQ(WaitingKey(), kKeyA);
        EXPECT_EQ(ReadDos("C:\\A.TXT"), "from A");
        EXPECT_EQ(ReadDos("C:\\B.TXT"), "(none)");
        Graphics(vor::GFX_FN_BOX, 1, 50, 30); // from A's pen, not B's
        EXPECT_TRUE(machineA->lcd.Get(10, 10));
        EXPECT_TRUE(machineA->lcd.Get(50, 30));
        EXPECT_FALSE(machineA->lcd.Get(310, 110));
        EXPECT_EQ(machineB->lcd.bits, lcdB->bits) << "A's drawing is not on B's screen";
        EXPECT_EQ(&lxsim::Heap(), &machineA->heap.counters);
        vor::HeapFree(blockA);
        EXPECT_EQ(machineA->heap.counters.inUse, 0u);
        vor::HeapFree(blockB); // released; still counted by the heap it came from
        EXPECT_EQ(machineA->heap.counters.inUse, 0u);
        EXPECT_EQ(machineB->heap.counters.inUse, 40u);
        EXPECT_EQ(machineB->keyboard.Buffered(), 1u) << "B's key waits in B's queue";
    }
    // B goes; A stays installed and answers as before.
    void EndB()
    {
        machineB.reset();
        EXPECT_EQ(IdentifiedCx(), vor::IDENTIFY_100LX_200LX);
        EXPECT_EQ(ReadDos("C:\\A.TXT"), "from A");
        EXPECT_EQ(&lxsim::Heap(), &machineA->heap.counters);
        Graphics(vor::GFX_FN_MOVE_TO, 0, 100, 100);
        Graphics(vor::GFX_FN_BOX, 1, 110, 110);
        EXPECT_TRUE(machineA->lcd.Get(105, 105));
        EXPECT_TRUE(fs::exists(driveB / "B.TXT")) << "B's drive keeps what B wrote";
    }

    void* blockA = nullptr; // A's block, B's, and what A's heap and each screen held
    void* blockB = nullptr;
    std::optional<lxsim::HeapCounters> heapA;
    std::optional<lxsim::Lcd> lcdA, lcdB;
};

TEST_F(TwoMachines, EachKeepsItsOwnStateWhileTheOtherIsInstalled)
{
    ASSERT_NO_FATAL_FAILURE(StartOnA());
    ASSERT_NO_FATAL_FAILURE(WorkOnB());
    BackOnA();
    EndB();
}

TEST_F(TwoMachines, DestroyingTheInstalledOneEmptiesTheSeamUntilTheOtherIsInstalled)
{
    machineA->Install();
    ASSERT_TRUE(WriteDos("C:\\A.TXT", "from A"));
    machineA.reset();
    EXPECT_EQ(IdentifiedCx(), 0) << "nothing answers: B is not installed by A's end";
    EXPECT_EQ(ReadDos("C:\\A.TXT"), "(none)");
    machineB->Install();
    EXPECT_EQ(IdentifiedCx(), vor::IDENTIFY_95LX);
    ASSERT_TRUE(WriteDos("C:\\B.TXT", "from B"));
    EXPECT_EQ(ReadDos("C:\\B.TXT"), "from B");
}

} // namespace
