// The machine's wiring behind the seam: identification per model, the vector states, the
// task table and the clipboard services, and what the destructor leaves behind.
#include <gtest/gtest.h>

#include <cstring>

#include "lxsim/heap.h"
#include "lxsim/machine.h"
#include "seam/dos.h"
#include "seam/heap.h"
#include "seam/int15.h"
#include "seam/int16.h"
#include "seam/int1a.h"
#include "seam/int2f.h"
#include "seam/int33.h"
#include "seam/int5f.h"
#include "seam/sysgate.h"
#include "tests/support/palmtop.h"

namespace
{

// Boots simulated machines in various configurations, calls them through the seam functions that a
// program uses, and checks the registers, the returned data and the machine's own records. The
// fixture puts off the boot so that each test can choose its configuration, and a later Boot
// within a test starts again with a new machine. The clipboard tests follow the order the services
// demand: open with 4701h, work, close with 4702h. The last test probes ten seam tables with a
// machine installed and again once it is destroyed.
class MachineTest : public testsupport::PalmtopTest
{
  protected:
    void SetUp() override
    {
        // Set ahead of the base class's SetUp, so that the choice is already in place when that
        // runs.
        bootOnSetUp = false;
        PalmtopTest::SetUp();
    }
    lxsim::MachineConfig Config(int model = 200)
    {
        lxsim::MachineConfig config;
        config.model = model;
        return config;
    }
    vor::SysAnswer Sys(uint16_t service, vor::SysArg a = {}, vor::SysArg b = {}, vor::SysArg c = {},
                       vor::SysArg d = {})
    {
        // The gateway wants an explicit count, taken here as the arguments before the first one of
        // kind NONE: Sys(0x4709, "world", 5) passes 2 and Sys(0x4F14) passes 0. Testing count < 4
        // first keeps the loop inside the array when all four are given, as the 470Ah calls do.
        const vor::SysArg args[] = {a, b, c, d};
        int count = 0;
        while (count < 4 && args[count].kind != vor::SysArg::NONE)
            ++count;
        return vor::SysGateway(service, args, count);
    }
};

TEST_F(MachineTest, IdentificationAnswersPerModel)
{
    // No single register tells the three models apart: CX separates the 95 from the other two, and
    // DH separates the 200 from the 100.
    const struct {
        int model;
        uint16_t bx, cx, dh;
    } cases[] = {
        {95, 0x4850, 0x0101, 0x00}, {100, 0x4850, 0x0102, 0x00}, {200, 0x4850, 0x0102, 0x02}};
    for (const auto& c : cases) {
        Boot(Config(c.model));
        vor::Regs regs{};
        regs.ax = 0x4DD4;
        // The preset 1234h makes an unwritten register show. DH, for one, would read 12h instead
        // of the 00h expected for models 95 and 100.
        regs.bx = regs.cx = regs.dx = 0x1234;
        vor::Int15(regs);
        EXPECT_EQ(regs.bx, c.bx) << c.model;
        EXPECT_EQ(regs.cx, c.cx) << c.model;
        EXPECT_EQ(regs.dx >> 8, c.dh) << c.model;
        EXPECT_EQ(regs.ax, 0x4DD4) << c.model;

        regs = vor::Regs{};
        regs.ax = 0x4DD5; // another call of interrupt 15h: not answered
        regs.bx = 0x1111;
        vor::Int15(regs);
        EXPECT_EQ(regs.bx, 0x1111) << c.model;
    }
    // Model 0 does not answer the identification call. Three different presets show that each
    // register keeps its own value.
    Boot(Config(0));
    vor::Regs regs{};
    regs.ax = 0x4DD4;
    regs.bx = 0xAAAA;
    regs.cx = 0xBBBB;
    regs.dx = 0xCCCC;
    vor::Int15(regs);
    EXPECT_EQ(regs.bx, 0xAAAA);
    EXPECT_EQ(regs.cx, 0xBBBB);
    EXPECT_EQ(regs.dx, 0xCCCC);
}

TEST_F(MachineTest, VectorStates)
{
    for (uint8_t vector : {0x7E, 0x7F}) {
        Boot(Config());
        vor::IntVector installed = vor::ReadIntVector(vector);
        // A vector counts as set when either half is nonzero; only 0:0 means that there is none.
        EXPECT_TRUE(installed.offset || installed.segment);
        // CFh is the opcode of IRET. A handler that starts with it returns at once, so a vector
        // can be set and still have no service behind it, which is the BareIret case below.
        EXPECT_NE(installed.firstByte, 0xCF);

        lxsim::MachineConfig config;
        config.vectors = lxsim::VectorState::Absent;
        Boot(config);
        vor::IntVector absent = vor::ReadIntVector(vector);
        EXPECT_EQ(absent.offset, 0);
        EXPECT_EQ(absent.segment, 0);

        config.vectors = lxsim::VectorState::BareIret;
        Boot(config);
        vor::IntVector bare = vor::ReadIntVector(vector);
        EXPECT_TRUE(bare.offset || bare.segment);
        EXPECT_EQ(bare.firstByte, 0xCF);
    }
}

TEST_F(MachineTest, TaskTableRecordsAndCount)
{
    Boot(Config());
    EXPECT_EQ(Sys(0x4F14).ax, 0) << "empty by default";

    // Three tasks with distinct keys and states, so that a record read from the wrong place gives
    // a wrong value.
    lxsim::MachineConfig config;
    config.tasks = {{0xB000, 0}, {0xA400, 2}, {0xB400, 1}};
    Boot(config);
    EXPECT_EQ(Sys(0x4F14).ax, 3);
    const uint8_t* table = static_cast<const uint8_t*>(Sys(0x490D).ptr);
    // The service hands out the address of the machine's own table, not of a copy.
    ASSERT_EQ(table, machine->services.taskTable);
    // Records are 62 bytes apart. The key lies at bytes 12 and 13, low byte first, so A400h reads
    // 00h then A4h, and the task's second value is at byte 28. The third record's key thus has its
    // high byte at 2 * 62 + 13 = 137.
    const uint8_t* second = table + 62;
    EXPECT_EQ(second[12], 0x00);
    EXPECT_EQ(second[13], 0xA4);
    EXPECT_EQ(second[28], 2);
    EXPECT_EQ(table[2 * 62 + 13], 0xB4);
    EXPECT_EQ(table[2 * 62 + 28], 1);
    EXPECT_EQ(table[3 * 62 + 13], 0) << "records beyond the count are empty";

    std::vector<lxsim::Task> many(40, lxsim::Task{0xC000, 1});
    machine->services.SetTasks(many);
    EXPECT_EQ(machine->services.taskCount, 30) << "the table holds 30 records";
    // The log belongs to the machine booted last, so the first 4F14h call, made to its
    // predecessor, is absent. SetTasks is called directly and leaves no entry.
    const std::vector<uint16_t> calls = {0x4F14, 0x490D};
    EXPECT_EQ(machine->services.calls, calls);
    EXPECT_EQ(Sys(0x1234).ax, 0xFFFF) << "unknown service";
}

TEST_F(MachineTest, ClipboardRoundTripThroughTheServices)
{
    Boot(Config());
    ASSERT_EQ(Sys(0x4701).ax, 0);
    EXPECT_EQ(Sys(0x4703, "IhEdit").ax, 0);
    Sys(0x4705, "TEXT");
    // Successive appends join into one representation with no terminators between them: 7 + 5
    // gives the size of 12 reported below.
    Sys(0x4709, "Hello, ", 7);
    Sys(0x4709, "world", 5);
    Sys(0x4706);
    Sys(0x4702);
    EXPECT_EQ(machine->services.clipboard.owner, "IhEdit");
    EXPECT_EQ(machine->services.clipboard.Text(), std::optional<std::string>("Hello, world"));

    ASSERT_EQ(Sys(0x4701).ax, 0);
    // Both are filled in through the pointers passed to 4708h. Starting at -1 makes an unwritten
    // one show.
    int16_t index = -1, size = -1;
    EXPECT_EQ(Sys(0x4708, "TEXT", &index, &size).ax, 0);
    EXPECT_EQ(size, 12);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    Sys(0x470A, index, 0, buffer, 5);
    EXPECT_EQ(std::string(buffer, 6), "Hello#") << "exactly the count, no terminator";
    std::memset(buffer, '#', sizeof buffer);
    // The count of 100 exceeds the 16-byte buffer, so the call is harmless only because the copy
    // stops at the 12 bytes stored.
    Sys(0x470A, index, 0, buffer, 100);
    EXPECT_EQ(std::string(buffer, 13), "Hello, world#") << "never past the representation";
    std::memset(buffer, '#', sizeof buffer);
    Sys(0x470A, index, 0, buffer, -3);
    EXPECT_EQ(buffer[0], '#') << "a negative count moves nothing";
    EXPECT_NE(Sys(0x4708, "BITMAP", &index, &size).ax, 0);
    Sys(0x4702);

    // Calls are logged whatever their answer: the refused BITMAP lookup is the second 4708h from
    // the end of the session.
    const std::vector<uint16_t> expected = {0x4701, 0x4703, 0x4705, 0x4709, 0x4709, 0x4706, 0x4702,
                                            0x4701, 0x4708, 0x470A, 0x470A, 0x470A, 0x4708, 0x4702};
    EXPECT_EQ(machine->services.calls, expected);
}

TEST_F(MachineTest, ClipboardRefusals)
{
    lxsim::MachineConfig config;
    config.clipboardText = "kept";
    Boot(config);
    // Refers into the running machine, so it must not be used after another Boot.
    lxsim::Clipboard& clip = machine->services.clipboard;
    int16_t index = 0, size = 0;

    // Not open: nothing changes.
    EXPECT_NE(Sys(0x4703, "X").ax, 0);
    EXPECT_NE(Sys(0x4708, "TEXT", &index, &size).ax, 0);
    EXPECT_EQ(clip.Text(), std::optional<std::string>("kept"));

    // Unavailable, or already open.
    clip.available = false;
    EXPECT_NE(Sys(0x4701).ax, 0);
    clip.available = true;
    EXPECT_EQ(Sys(0x4701).ax, 0);
    EXPECT_NE(Sys(0x4701).ax, 0);

    // Names longer than 40 characters; appends outside a representation.
    EXPECT_EQ(Sys(0x4703, "owner").ax, 0);
    EXPECT_FALSE(clip.Text()) << "a new clip replaces the old";
    // The clipboard has an owner by now, but no 4705h has begun a representation to append to.
    EXPECT_NE(Sys(0x4709, "x", 1).ax, 0);
    EXPECT_NE(Sys(0x4705, std::string(41, 'N').c_str()).ax, 0);
    EXPECT_EQ(Sys(0x4705, std::string(40, 'N').c_str()).ax, 0);
    Sys(0x4706);

    // The 8 KB store: an append that would pass it is refused whole.
    std::string big(8000, 'b');
    Sys(0x4705, "TEXT");
    // 8000 + 193 is 8193, one byte over the store's 8192. The 192 bytes then fit exactly, which
    // also shows that the refused append left nothing behind and that the empty representation
    // before this one used none of the space.
    EXPECT_EQ(Sys(0x4709, big.c_str(), 8000).ax, 0);
    EXPECT_NE(Sys(0x4709, big.c_str(), 193).ax, 0);
    EXPECT_EQ(Sys(0x4709, big.c_str(), 192).ax, 0);
    Sys(0x4706);
    EXPECT_EQ(clip.Text()->size(), 8192u);

    // One read moves at most 1024 bytes.
    ASSERT_EQ(Sys(0x4708, "TEXT", &index, &size).ax, 0);
    EXPECT_EQ(size, 8192);
    std::vector<char> buffer(2048, '#');
    // The 2000 bytes asked for are cut to 1024, so offset 1023 is the last one written.
    Sys(0x470A, index, 0, buffer.data(), 2000);
    EXPECT_EQ(buffer[1023], 'b');
    EXPECT_EQ(buffer[1024], '#');
    EXPECT_NE(Sys(0x470A, 7, 0, buffer.data(), 1).ax, 0) << "no such index";
    Sys(0x4702);
}

// What each seam table answers to one probe: true where a machine stands behind it.
struct SeamAnswers {
    // The defaulted comparison covers every field. A field added here also needs a true in the
    // expected value of the last test, since an omitted initialiser counts as false.
    bool graphics, identification, keyboard, clock, idle, mouse, services, vectors, dos, heap;
    bool operator==(const SeamAnswers&) const = default;
};

// Probes every table through the program-facing calls. The keyboard and the idle call are
// given a scripted key first, so that neither waits; the drive holds PROBE.TXT.
SeamAnswers Probe(lxsim::Machine* machine)
{
    SeamAnswers answers{};
    vor::Regs regs{};
    regs.ax = vor::RegsAx(vor::GFX_FN_GET_FONT, 0);
    regs.cx = 0x0A0B;
    vor::Int5F(regs);
    // An unanswered call leaves AX as loaded, so a changed AX is the sign of an answer. Several
    // probes below rest on the same idea.
    answers.graphics = regs.ax != vor::RegsAx(vor::GFX_FN_GET_FONT, 0);
    regs = vor::Regs{};
    regs.ax = vor::IDENTIFY_CALL;
    vor::Int15(regs);
    answers.identification = regs.bx == vor::IDENTIFY_HP;
    // The keyboard test leaves its key waiting. Both keys have the same code, so the probe need
    // not care which of them it sees.
    if (machine)
        machine->keyboard.Script({0x1E61, 0x1E61});
    regs = vor::Regs{};
    regs.ax = vor::RegsAx(vor::KEYBOARD_TEST, 0);
    vor::Int16(regs);
    answers.keyboard = regs.ax == 0x1E61;
    regs = vor::Regs{};
    // AL is loaded with FFh so that the zero expected from the clock cannot be a leftover.
    regs.ax = vor::RegsAx(vor::CLOCK_READ_TICKS, 0xFF);
    vor::Int1A(regs);
    answers.clock = vor::RegsLow(regs.ax) == 0;
    regs = vor::Regs{};
    regs.ax = vor::MULTIPLEX_IDLE;
    vor::Int2F(regs);
    answers.idle = regs.ax == vor::MULTIPLEX_IDLE_TAKEN;
    regs = vor::Regs{};
    regs.ax = vor::MOUSE_RESET;
    vor::Int33(regs);
    answers.mouse = regs.ax == vor::MOUSE_PRESENT;
    // With nothing behind the gateway the service number itself comes back in AX, so any other
    // value counts as an answer.
    answers.services = vor::SysGateway(vor::SYS_TASK_COUNT, nullptr, 0).ax != vor::SYS_TASK_COUNT;
    answers.vectors = vor::ReadIntVector(0x7E).segment != 0;
    vor::DosFile* file = vor::DosOpen("C:\\PROBE.TXT", "rb");
    answers.dos = file != nullptr;
    if (file)
        vor::DosClose(file);
    // The counter is read before the allocation and must rise by exactly one. A block served by
    // another heap leaves it unchanged.
    uint64_t requests = lxsim::Heap().requests;
    vor::HeapFree(vor::HeapAlloc(8));
    answers.heap = lxsim::Heap().requests == requests + 1;
    return answers;
}

TEST_F(MachineTest, DestructionEmptiesTheSeam)
{
    WriteFile("PROBE.TXT", "probe");
    Boot(Config());
    constexpr SeamAnswers everything{true, true, true, true, true, true, true, true, true, true};
    EXPECT_EQ(Probe(machine.get()), everything) << "the installed machine answers every table";
    machine.reset();
    // The null argument keeps Probe from scripting keys into the destroyed machine. SeamAnswers{}
    // is false in every field, so one table still answering fails the comparison.
    EXPECT_EQ(Probe(nullptr), SeamAnswers{}) << "without it the seam answers as with nothing";
}

} // namespace
