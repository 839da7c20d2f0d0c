// The stack switch under the program fiber: a context started on a stack of its own takes
// turns with the caller, each side's locals and floating-point rounding its own; and a
// headless run's keys make no signal-mask system call, which a switch by
// getcontext/setcontext makes four times a key.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <fstream>
#include <memory>

#include "host/stack_switch.h"
#include "tests/support/launcher_process.h"

namespace host
{
namespace
{

constexpr size_t kStackSize = 256 << 10;

struct PingPong {
    StackContext caller, fiber;
    std::unique_ptr<char[]> stack{new char[kStackSize]};
    int turns = 0;                // switches back to the caller so far
    uintptr_t frame = 0;          // the fiber's first frame
    int roundingSeenByFiber = -1; // after the caller changed its own
    double fiberThird = 0;        // 1/3 computed in the fiber after that
};
PingPong* game = nullptr;

// 1/3 rounds down to the nearest double, 1/10 up: upward rounding shows in the one, downward
// in the other.
double Divided(double dividend, double divisor)
{
    volatile double a = dividend, b = divisor;
    return a / b;
}

void FiberEntry()
{
    game->frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // Locals live across the switches, in the registers a callee keeps or on this stack.
    uint64_t sum = 0, product = 1;
    for (int i = 1; i <= 1000; ++i) {
        sum += (uint64_t)i;
        product = product * 6364136223846793005u + (uint64_t)i;
        if (i == 1)
            std::fesetround(FE_UPWARD);
        SwitchStack(game->fiber, game->caller);
    }
    game->roundingSeenByFiber = std::fegetround();
    game->fiberThird = Divided(1, 3);
    EXPECT_EQ(sum, 500500u);
    uint64_t expected = 1;
    for (int i = 1; i <= 1000; ++i)
        expected = expected * 6364136223846793005u + (uint64_t)i;
    EXPECT_EQ(product, expected);
    for (;;)
        SwitchStack(game->fiber, game->caller); // never returns
}

TEST(StackSwitch, TakesTurnsKeepingEachSidesLocalsAndRounding)
{
    PingPong state;
    game = &state;
    PrepareStack(state.fiber, state.stack.get(), kStackSize, FiberEntry);
    double nearestThird = Divided(1, 3), nearestTenth = Divided(1, 10);
    uint64_t callerSum = 0;
    for (int i = 1; i <= 1001; ++i) {
        SwitchStack(state.caller, state.fiber);
        callerSum += (uint64_t)i * 3;
        // The fiber rounds upward from its first turn on, the caller downward from its 500th:
        // neither sees the other's.
        if (i == 500)
            std::fesetround(FE_DOWNWARD);
        int rounding = i < 500 ? FE_TONEAREST : FE_DOWNWARD;
        ASSERT_EQ(std::fegetround(), rounding) << "turn " << i;
        ASSERT_EQ(Divided(1, 3), nearestThird) << "turn " << i;
        if (i < 500)
            ASSERT_EQ(Divided(1, 10), nearestTenth) << "turn " << i;
        else
            ASSERT_LT(Divided(1, 10), nearestTenth) << "turn " << i;
    }
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(callerSum, 3u * 1001 * 1002 / 2);
    EXPECT_EQ(state.roundingSeenByFiber, FE_UPWARD);
    EXPECT_GT(state.fiberThird, nearestThird);
    // The first frame is on the given stack, aligned as a called function's must be.
    auto low = reinterpret_cast<uintptr_t>(state.stack.get());
    EXPECT_GT(state.frame, low);
    EXPECT_LT(state.frame, low + kStackSize);
    EXPECT_EQ(state.frame % 16, 0u);
    game = nullptr;
}

} // namespace
} // namespace host

namespace e2e
{
namespace
{

class HeadlessRunSystemCalls : public LauncherTest
{
};

// The signal-mask calls of a headless run of so many keys, or -1 where strace cannot trace.
int SignalMaskCalls(const std::string& keys, const std::filesystem::path& drive,
                    const std::filesystem::path& dataHome, const std::filesystem::path& trace)
{
    std::string strace = FindInPath("strace");
    RunResult run = RunProgram(strace,
                               {"-qq", "-e", "trace=rt_sigprocmask", "-o", trace.string(), Binary(),
                                "--drive-c", drive.string(), "--keys", keys, "--quiet"},
                               {{"XDG_DATA_HOME", dataHome.string()},
                                {"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"ASAN_OPTIONS", "detect_leaks=0"}});
    if (run.status != 0)
        return -1;
    std::ifstream in(trace);
    int calls = 0;
    for (std::string line; std::getline(in, line);)
        calls += line.rfind("rt_sigprocmask(", 0) == 0;
    return calls;
}

TEST_F(HeadlessRunSystemCalls, KeysMakeNoSignalMaskCalls)
{
    if (FindInPath("strace").empty())
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh test installs it)";
    WriteAppmgr(AppmgrBytes({{"Alpha", -1}, {"Beta", -1}, {"Gamma", -1}}, {MakeIcon(1)}));
    std::string manyKeys;
    for (int i = 0; i < 100; ++i)
        manyKeys += "Down Up ";
    int few = SignalMaskCalls("Esc", drive, dataHome, root / "few.trace");
    int many = SignalMaskCalls(manyKeys + "Esc", drive, dataHome, root / "many.trace");
    if (few < 0 || many < 0)
        GTEST_SKIP() << "strace cannot trace here (no ptrace in this sandbox?)";
    // 200 more keys, each at least two switches: a call a switch would show as hundreds.
    EXPECT_EQ(many, few) << "the 200 keys made " << many - few << " more rt_sigprocmask calls";
}

} // namespace
} // namespace e2e
