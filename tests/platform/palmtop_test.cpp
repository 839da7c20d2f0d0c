// The platform layer on the emulated palmtop: start-up through a real display program,
// drawing reaching the screen through the recorder, keys, the task table and the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/sys.h"
#include "platform/vor.h"
#include "tests/support/palmtop.h"
#include "tests/support/recorder.h"

namespace
{

// Runs the platform calls against an emulated machine and checks both what they return and what
// the machine shows. Booting on set-up is turned off, so each test has to call Boot itself before
// any platform call, and can choose the configuration first.
class PalmtopPlatformTest : public testsupport::PalmtopTest
{
  protected:
    PalmtopPlatformTest() { bootOnSetUp = false; }
};

TEST_F(PalmtopPlatformTest, StartAndEndThroughTheDisplayProgram)
{
    lxsim::MachineConfig config;
    config.model = 100;
    // With no graphics service at boot, VorInit has to run the program named by CGAGRAPH.
    config.graphicsService = false;
    config.environment["CGAGRAPH"] = "/bin/true";
    Boot(config);

    ASSERT_EQ(vor::VorInit(1), 1);
    EXPECT_EQ(vor::HandheldModel, 100);
    EXPECT_TRUE(lcd().graphicsMode);
    ASSERT_EQ(machine->programsRun.size(), 1u);
    EXPECT_EQ(machine->programsRun[0], (std::vector<std::string>{"/bin/true", "x"}));

    // Looked up afresh at the end: the status is the second run's.
    machine->config.environment["CGAGRAPH"] = "/bin/false";
    // /bin/true ends with 0 and /bin/false with 1, so a result of 1 can only be the second run's
    // status.
    EXPECT_EQ(vor::VorShutdown(1), 1);
    EXPECT_FALSE(lcd().graphicsMode);
    ASSERT_EQ(machine->programsRun.size(), 2u);
    EXPECT_EQ(machine->programsRun[1], (std::vector<std::string>{"/bin/false"}));
}

TEST_F(PalmtopPlatformTest, BoxesReachTheScreenThroughTheRecorder)
{
    Boot();
    ASSERT_EQ(vor::VorInit(1), 1);
    testsupport::CallRecorder recorder;
    vor::GfxFillBox(10, 20, 19, 29, vor::GFX_INK);
    // Both corners belong to the box: columns 10 to 19 by rows 20 to 29 make 100 pixels.
    EXPECT_EQ(InkCount(0, 0, 639, 199), 100);
    EXPECT_TRUE(Pixel(10, 20));
    EXPECT_TRUE(Pixel(19, 29));
    EXPECT_FALSE(Pixel(20, 29));

    vor::GfxInvertBox(15, 25, 24, 34); // 25 of its pixels were ink
    // The boxes overlap in columns 15 to 19 and rows 25 to 29. Those 25 pixels go out and the
    // other 75 of the second box come on, giving 150.
    EXPECT_EQ(InkCount(0, 0, 639, 199), 100 - 25 + 75);
    vor::GfxInvertBox(15, 25, 24, 34);
    EXPECT_EQ(InkCount(0, 0, 639, 199), 100);
    // One fill and two inversions, each a single 05h call.
    EXPECT_EQ(recorder.Count(0x05), 3u);
    vor::VorShutdown(1);
}

TEST_F(PalmtopPlatformTest, ApplicationKeyNeedsAnIdentifiedModel)
{
    Boot();
    ASSERT_EQ(vor::VorInit(1), 1);
    machine->keyboard.Store(0xA400);
    // An ordinary key behind the application key shows that the first is delivered in its turn and
    // not skipped.
    machine->keyboard.Store(0x1C0D);
    EXPECT_EQ(vor::KeyReady(), 1);
    EXPECT_EQ(vor::ReadKey(), 0xA400);
    EXPECT_EQ(vor::ReadKey(), 0x1C0D);
    vor::VorShutdown(1);
}

TEST_F(PalmtopPlatformTest, TaskTableAndClipboardRoundTrip)
{
    lxsim::MachineConfig config;
    // Pairs of hot key and state; state 0 marks a task that is not active.
    config.tasks = {{0xB000, 1}, {0xA400, 2}, {0xB400, 0}};
    Boot(config);
    EXPECT_EQ(vor::SysServicesPresent(), 1);
    EXPECT_EQ(vor::TaskActive(0xA400), 1);
    EXPECT_EQ(vor::TaskActive(0xB400), 0);

    vor::ClipPutText("icon name");
    // The zeros matter: the 4-byte read stores just the letters, and the terminator for
    // std::string comes from the buffer.
    char buffer[16] = {};
    EXPECT_EQ(vor::ClipGetText(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer), "icon");
    EXPECT_EQ(vor::ClipGetText(buffer, 15), 9);
    EXPECT_EQ(std::string(buffer), "icon name");
    EXPECT_EQ(machine->services.clipboard.owner, "IhEdit");
}

} // namespace
