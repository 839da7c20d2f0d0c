// Child processes for the tests that run the program as a user would: a binary started
// without a shell (stdin /dev/null, stdout and stderr caught in files), or a forked copy of
// the test process that runs a body of its own, waited for with a deadline.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport
{

struct ChildResult {
    int status = -1; // exit status; -1 when the child did not exit normally
    int signal = 0;  // the signal that ended it, if one did
    bool timedOut = false;
    std::string stdOut;
    std::string stdErr;
};

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// A started child: its process id and the folder that catches its output.
struct Child {
    int pid = -1;
    std::filesystem::path outDir;
};

// A fresh folder under the temporary folder; empty when none can be made.
std::filesystem::path MakeTempDir(const char* stem);

// Starts the binary with args; pid -1 and a test failure when it cannot.
Child StartProgram(const std::string& binary, const std::vector<std::string>& args,
                   const EnvChanges& env = {});
// Forks this process; the child sends its output to the folder's files, runs body, and must
// end itself (with _exit) before it returns.
Child StartForked(const std::function<void()>& body);
// Waits at most timeoutSeconds for the child, then kills it. A child that had to be killed
// fails the test unless a timeout is what the caller looks for.
ChildResult WaitChild(Child& child, int timeoutSeconds = 60, bool timeoutFails = true);
// Start and wait.
ChildResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                       const EnvChanges& env = {}, int timeoutSeconds = 60);
// The bytes of a file (what a child left behind); empty when there is none.
std::string ReadFileBytes(const std::filesystem::path& file);
// The first executable of that name in PATH, or empty.
std::string FindInPath(const std::string& name);
// LeakSanitizer cannot run under a tracer: a sanitizer build's runs under strace go without it.
inline const EnvChanges kUntraceableChecksOff = {{"ASAN_OPTIONS", "detect_leaks=0"}};

} // namespace testsupport
