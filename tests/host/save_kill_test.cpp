// A save killed at each of its system calls: strace lists the calls of one save, then each
// is made the point where a run is killed (strace's fault injection sends SIGKILL as the
// call is entered). After every kill the icon file is the old one whole or the new one
// whole, APPMGR.DAT is untouched, and the next run leaves no temporary behind.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/host/launcher_process.h"
#include "tests/support/child_process.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

// LeakSanitizer cannot run under a tracer; a sanitizer build's runs go without it.
const EnvChanges kUntraceableChecksOff = {{"ASAN_OPTIONS", "detect_leaks=0"}};

struct Call {
    std::string name;
    int occurrence; // 1 for the first call of that name in the run
};

class SaveKill : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        strace = FindInPath("strace");
        if (strace.empty())
            GTEST_SKIP() << "strace is not installed (scripts/setup.sh test installs it)";
        appmgr = AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)});
        WriteAppmgr(appmgr);
    }

    void ResetDrive()
    {
        fs::remove_all(drive / "_DAT");
        fs::create_directory(drive / "_DAT");
        WriteAppmgr(appmgr);
        std::ofstream(drive / "_DAT" / "SAVED.ICN", std::ios::binary) << oldIcon;
    }

    std::vector<std::string> PickerArgs() const
    {
        return {Binary(), "--drive-c", drive.string(), "--keys", "Enter Enter", "--quiet"};
    }

    // The calls of the save, from the creation of its temporary to the end of the run.
    std::vector<Call> SaveCalls()
    {
        fs::path trace = root / "trace.txt";
        std::vector<std::string> args{"-qq", "-o", trace.string()};
        for (const std::string& arg : PickerArgs())
            args.push_back(arg);
        RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
        if (run.status != 0)
            return {};
        std::ifstream in(trace);
        std::string line;
        std::map<std::string, int> seen;
        std::vector<Call> calls;
        bool inSave = false;
        while (std::getline(in, line)) {
            // A call's line begins with its name and its opening parenthesis.
            size_t open = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789");
            if (open == 0 || open == std::string::npos || line[open] != '(')
                continue;
            std::string name = line.substr(0, open);
            int occurrence = ++seen[name];
            if (line.find("O_EXCL") != std::string::npos)
                inSave = true;
            if (inSave && name != "exit_group")
                calls.push_back({name, occurrence});
        }
        return calls;
    }

    std::string strace;
    std::string appmgr;
    const std::string oldIcon = Bytes(MakeIcon(7)), newIcon = Bytes(MakeIcon(1));
};

TEST_F(SaveKill, AKillAtAnyCallLeavesOneWholeIconAndNothingElse)
{
    ResetDrive();
    std::vector<Call> calls = SaveCalls();
    if (calls.empty())
        GTEST_SKIP() << "strace cannot trace here (no ptrace in this sandbox?)";
    ASSERT_GT(calls.size(), 5u);

    int killed = 0, oldKept = 0, newWhole = 0;
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name + " #" + std::to_string(call.occurrence));
        ResetDrive();
        std::vector<std::string> args{
            "-qq",
            "-o",
            "/dev/null",
            "-e",
            "trace=" + call.name,
            "-e",
            "inject=" + call.name + ":signal=SIGKILL:when=" + std::to_string(call.occurrence)};
        for (const std::string& arg : PickerArgs())
            args.push_back(arg);
        RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
        killed += run.status == 128 + 9 || run.status == -1;

        std::string saved = testsupport::ReadFileBytes(drive / "_DAT" / "SAVED.ICN");
        EXPECT_TRUE(saved == oldIcon || saved == newIcon) << saved.size() << " bytes";
        oldKept += saved == oldIcon;
        newWhole += saved == newIcon;
        EXPECT_EQ(testsupport::ReadFileBytes(drive / "_DAT" / "APPMGR.DAT"), appmgr);

        // The next run (cancelled) removes what the killed one left.
        RunResult next = RunOnDrive("Esc", {"--quiet"});
        EXPECT_EQ(next.status, 0);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(drive / "_DAT"))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"APPMGR.DAT", "SAVED.ICN"}));
    }
    // Every point was reached and killed the run, and both outcomes occur.
    EXPECT_EQ(killed, (int)calls.size());
    EXPECT_GT(oldKept, 0);
    EXPECT_GT(newWhole, 0);
    int lost = (int)calls.size() - oldKept - newWhole;
    std::printf("kill points tried: %zu (old icon kept %d, new icon whole %d, lost %d)\n",
                calls.size(), oldKept, newWhole, lost);
}

} // namespace
} // namespace e2e
