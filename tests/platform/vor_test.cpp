// Start-up and shut-down around the display program, the model identification and the
// fatal exit, over fake DOS, identification and graphics services.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "seam/dos.h"
#include "platform/gfx.h"
#include "seam/int15.h"
#include "seam/int5f.h"
#include "platform/vor.h"
#include "tests/support/recorder.h"

using testsupport::CallRecorder;

namespace
{

// Everything the fakes were asked, in order, so that the sequence can be checked.
std::vector<std::string> events;

// A graphics service that can be missing; the display program's run installs it.
struct Display {
    // Starts out false in each test and is turned on either by the test itself or by the fake run
    // of the display program.
    static inline bool present = false;
    static inline bool textModeSeen = false;
    static inline uint16_t modeAnswer = 0x0042;

    static void Handle(void*, vor::Regs& regs)
    {
        // While absent, the registers go back as they came, and VorInit takes the service for
        // missing.
        if (!present)
            return;
        uint8_t function = vor::RegsHigh(regs.ax);
        if (function == 0x10 && regs.cx == vor::FONT_DEFAULT) {
            regs.ax = 8;
            regs.dx = 0xF000;
        } else if (function == 0x00) {
            // Remembered for the fatal exit, which has to pass through text mode before the
            // program ends.
            if (vor::RegsLow(regs.ax) == vor::GFX_MODE_TEXT)
                textModeSeen = true;
            // Every mode switch gives this answer, and VorShutdown returns it when no display
            // program was run.
            regs.ax = modeAnswer;
        }
    }
};

// A fake machine identification: answers the registers chosen by the test.
struct Identify {
    // The starting values identify model 200; the table test replaces them case by case.
    static inline uint16_t bx = 0x4850, cx = 0x0102, dx = 0x0100;
    static inline vor::Regs asked{};
    static void Handle(void*, vor::Regs& regs)
    {
        events.push_back("identify");
        // Saved before the answers overwrite the registers, so that the request itself can be
        // checked.
        asked = regs;
        regs.bx = bx;
        regs.cx = cx;
        regs.dx = dx;
    }
};

const char* const kDisplayProgram = "C:\\BIN\\CGAGRAPH.EXE";

struct FakeDos {
    static inline std::optional<std::string> cgagraph;
    static inline bool runInstalls = true;
    static inline int runStatus = 0;

    static const char* GetEnv(void*, const char* name)
    {
        events.push_back(std::string("getenv ") + name);
        // The pointer leads into the static string, so it holds only until a test resets or
        // reassigns cgagraph.
        if (std::string(name) == "CGAGRAPH" && cgagraph)
            return cgagraph->c_str();
        return nullptr;
    }
    static int Run(void*, const char* path, const char* arg)
    {
        // Logs the argument only if there is one, which tells the start-up run, with "x", from the
        // one at shut-down, with none.
        events.push_back(std::string("run ") + path + (arg ? std::string(" ") + arg : ""));
        // Installing does not depend on runStatus, so a test can combine a working service with a
        // non-zero status, or a failed run with no service.
        if (runInstalls)
            Display::present = true;
        return runStatus;
    }
    // Ends the child of a death test; a fatal exit that skipped text mode shows as 70.
    static void Exit(void*, int status)
    {
        // _exit flushes no streams, so the message is pushed out first for the parent to read.
        std::fflush(stderr);
        _exit(Display::present && !Display::textModeSeen ? 70 : status);
    }
};

class VorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        events.clear();
        Display::present = false;
        Display::textModeSeen = false;
        FakeDos::cgagraph.reset();
        FakeDos::runInstalls = true;
        FakeDos::runStatus = 0;
        Identify::bx = 0x4850;
        Identify::cx = 0x0102;
        Identify::dx = 0x0100;
        // These globals of the toolkit outlive a test, and a DisplayProgramRan left at 1 would
        // make the next shut-down look for the program.
        vor::HandheldModel = 0;
        vor::DisplayProgramRan = 0;
        vor::gfxState = {};
        vor::gfxDepth = 0;

        previousDos = vor::GetDosOps();
        // A copy of the current operations with three replaced; the others still work because the
        // binding keeps their context. The binding points at this member, so TearDown must restore
        // the old one before the fixture is destroyed.
        dos = *previousDos.ops;
        dos.getenv = FakeDos::GetEnv;
        dos.run = FakeDos::Run;
        dos.exit = FakeDos::Exit;
        vor::SetDosOps({&dos, previousDos.context});
        previousInt15 = vor::SetInt15({Identify::Handle, nullptr});
        previousInt5F = vor::SetInt5F({Display::Handle, nullptr});
        recorder = std::make_unique<CallRecorder>(); // in front of the display
    }
    void TearDown() override
    {
        // Taken down in the reverse of the set-up order: the recorder sits in front of the
        // display, so it goes before the binding beneath it is put back.
        recorder.reset();
        vor::SetInt5F(previousInt5F);
        vor::SetInt15(previousInt15);
        vor::SetDosOps(previousDos);
        vor::HandheldModel = 0;
        vor::DisplayProgramRan = 0;
    }

    // The defaults VorInit sends once graphics mode is in force.
    static std::vector<uint8_t> Defaults() { return {0x09, 0x0A, 0x0B, 0x10, 0x11, 0x08}; }

    vor::DosOps dos{};
    vor::DosBinding previousDos = {};
    vor::InterruptBinding previousInt15 = {};
    vor::InterruptBinding previousInt5F = {};
    std::unique_ptr<CallRecorder> recorder;
};

TEST_F(VorTest, PresentServiceLeavesTheEnvironmentAlone)
{
    Display::present = true;
    FakeDos::cgagraph = kDisplayProgram;
    ASSERT_EQ(vor::VorInit(1), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"identify"}));
    EXPECT_EQ(vor::HandheldModel, 200);
    EXPECT_EQ(vor::DisplayProgramRan, 0);

    // Two 10h probes, then 00h for graphics mode, then the six defaults. In the recorded calls the
    // defaults therefore start at index 3.
    std::vector<uint8_t> expected = {0x10, 0x10, 0x00};
    for (uint8_t f : Defaults())
        expected.push_back(f);
    EXPECT_EQ(recorder->Functions(), expected);
    EXPECT_EQ(recorder->calls()[2].al, vor::GFX_MODE_GRAPHICS);
    const auto& calls = recorder->calls();
    // Function 09h carries colour 1 and 0Bh, two calls on, the solid line style FFFFh; the same
    // values show up in gfxState in the test without the flag.
    EXPECT_EQ(calls[3].al, 1);
    EXPECT_EQ(calls[4].al, 0);
    EXPECT_EQ(calls[5].cx, 0xFFFF);
    EXPECT_EQ(calls[6].cx, vor::FONT_DEFAULT);
    EXPECT_EQ(calls[8].cx, 0);
    EXPECT_EQ(calls[8].dx, 0);

    Display::modeAnswer = 0x0042;
    events.clear();
    // No program was run, so the shut-down looks up nothing in the environment and returns the
    // answer of the mode switch.
    EXPECT_EQ(vor::VorShutdown(1), 0x0042);
    EXPECT_TRUE(events.empty());
}

TEST_F(VorTest, MissingServiceIsInstalledByTheDisplayProgram)
{
    FakeDos::cgagraph = kDisplayProgram;
    // Start-up succeeds in spite of this status, because what counts is whether the service is
    // there after the run.
    FakeDos::runStatus = 7;
    ASSERT_EQ(vor::VorInit(1), 1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"getenv CGAGRAPH",
                                        std::string("run ") + kDisplayProgram + " x", "identify"}));
    EXPECT_EQ(vor::DisplayProgramRan, 1);
    EXPECT_EQ(recorder->Count(0x00), 1u);

    events.clear();
    recorder->Clear();
    // Now the result is the status of the second run, 7, and not the mode answer 42h.
    EXPECT_EQ(vor::VorShutdown(1), 7);
    EXPECT_EQ(events,
              (std::vector<std::string>{"getenv CGAGRAPH", std::string("run ") + kDisplayProgram}));
    ASSERT_EQ(recorder->Count(0x00), 1u); // text mode before the program's second run
}

TEST_F(VorTest, DisplayProgramRemovedBeforeTheEndIsNotRun)
{
    FakeDos::cgagraph = kDisplayProgram;
    FakeDos::runStatus = 7;
    ASSERT_EQ(vor::VorInit(1), 1);
    // The variable is read again at shut-down rather than remembered from the start, so removing
    // it here means there is nothing to run, and the result is 0.
    FakeDos::cgagraph.reset();
    events.clear();
    EXPECT_EQ(vor::VorShutdown(1), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"getenv CGAGRAPH"}));
}

TEST_F(VorTest, NoServiceAndNoProgramFailsAfterIdentifying)
{
    // The machine is identified even though start-up fails, so HandheldModel can be used after a
    // 0. No mode switch and no defaults are sent.
    ASSERT_EQ(vor::VorInit(1), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"getenv CGAGRAPH", "identify"}));
    EXPECT_EQ(vor::HandheldModel, 200);
    EXPECT_EQ(vor::DisplayProgramRan, 0);
    EXPECT_EQ(recorder->Functions(), (std::vector<uint8_t>{0x10, 0x10})); // probes only
}

TEST_F(VorTest, ProgramThatFailsCountsAsRunAndIsTriedAgainAtTheEnd)
{
    FakeDos::cgagraph = kDisplayProgram;
    // The program runs but brings no service. DisplayProgramRan records the attempt, not its
    // success, so shut-down runs the program once more and returns its -1.
    FakeDos::runInstalls = false;
    FakeDos::runStatus = -1;
    ASSERT_EQ(vor::VorInit(1), 0);
    EXPECT_EQ(vor::DisplayProgramRan, 1);
    EXPECT_EQ(recorder->Count(0x00), 0u);

    events.clear();
    EXPECT_EQ(vor::VorShutdown(1), -1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"getenv CGAGRAPH", std::string("run ") + kDisplayProgram}));
}

TEST_F(VorTest, InitWithoutFlagOnlyIdentifiesAndSendsDefaults)
{
    FakeDos::cgagraph = kDisplayProgram; // service missing, program available: still not run
    // With a flag of 0 the service is not probed and no mode is set, so the call succeeds even
    // with nothing to draw on.
    ASSERT_EQ(vor::VorInit(0), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"identify"}));
    EXPECT_EQ(recorder->Functions(), Defaults());
    // The defaults are also noted in gfxState, whether or not a service received them.
    EXPECT_EQ(vor::gfxState.color, 1);
    EXPECT_EQ(vor::gfxState.lineStyle, 0xFFFF);
    EXPECT_EQ(vor::gfxState.font, vor::FONT_DEFAULT);
}

TEST_F(VorTest, IdentificationTable)
{
    struct Case {
        uint16_t bx, cx, dx;
        int16_t model;
    };
    // BX must be 4850h. CX 0101h gives 95; CX 0102h is split by DX, where 00FFh still gives 100
    // and 0100h and above give 200. Any other pairing here gives 0.
    const Case cases[] = {
        {0x4850, 0x0101, 0x0000, 95},  {0x4850, 0x0102, 0x0000, 100}, {0x4850, 0x0102, 0x00FF, 100},
        {0x4850, 0x0102, 0x0100, 200}, {0x4850, 0x0102, 0x0200, 200}, {0x4850, 0x0103, 0x0100, 0},
        {0x4851, 0x0101, 0x0000, 0},   {0x0000, 0x0102, 0x0100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << "BX " << c.bx << " CX " << c.cx << " DX " << c.dx);
        Identify::bx = c.bx;
        Identify::cx = c.cx;
        Identify::dx = c.dx;
        EXPECT_EQ(vor::DetectModel(), c.model);
        // An unknown machine is no failure: VorInit still returns 1 and stores model 0.
        EXPECT_EQ(vor::VorInit(0), 1);
        EXPECT_EQ(vor::HandheldModel, c.model);
    }
    const vor::Regs& asked = Identify::asked;
    EXPECT_EQ(asked.ax, 0x4DD4);
    // The OR is zero only if every one of these registers was zero, so nothing but AX carries a
    // value into the request.
    EXPECT_EQ(asked.bx | asked.cx | asked.dx | asked.si | asked.di | asked.bp | asked.es, 0);
}

TEST_F(VorTest, NoIdentificationServiceMeansModelZero)
{
    // With no handler bound nobody fills in the registers, and the machine counts as unknown.
    vor::SetInt15({});
    EXPECT_EQ(vor::DetectModel(), 0);
}

using VorDeathTest = VorTest;

TEST_F(VorDeathTest, FatalErrorWritesOneLineAndExitsInTextMode)
{
    // In this style the child starts the test program afresh and runs SetUp again, instead of
    // going on from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Status 1 rather than 70 shows that text mode was set before the exit. The block runs in the
    // child, so the display it turns on stays absent in the parent and for the second check. Eq
    // compares all of stderr, so any extra output fails.
    EXPECT_EXIT(
        {
            Display::present = true;
            vor::FatalError("Out of memory", 1);
        },
        ::testing::ExitedWithCode(1), ::testing::Eq(std::string("Fatal error: Out of memory\n")));
    // Without a service there is no mode switch to make; the line and status still come.
    EXPECT_EXIT(vor::FatalError("VorInit failed", 3), ::testing::ExitedWithCode(3),
                ::testing::Eq(std::string("Fatal error: VorInit failed\n")));
}

} // namespace
