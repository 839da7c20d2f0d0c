// The tests' children: posix_spawn or fork with the output streams sent to files, and one
// wait with a deadline for both.
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Runs children in two ways, by spawning a binary or by forking the test process, and both hand
// back a process id with a folder that catches stdout and stderr. WaitChild then polls for the
// end, kills a child that overruns its deadline, reads the captured files and deletes the folder,
// so output has to be taken from its result. A start that fails is reported to the test and leaves
// the id at -1, which makes the wait return a default result at once.
extern char** environ;

namespace testsupport
{

namespace fs = std::filesystem;

namespace
{

// A file that cannot be opened gives an empty string, so a child that left no output needs no
// special case.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment of this process with the changes made.
std::vector<std::string> Environment(const EnvChanges& env)
{
    // The map keeps one value per name, which lets a change replace or erase an inherited variable
    // instead of adding a second entry.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Split at the first equals sign, since values may hold more: A=b=c gives the name A and
        // the value b=c. Entries without one are dropped.
        size_t eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::vector<std::string> strings;
    for (const auto& [name, value] : vars)
        strings.push_back(name + "=" + value);
    return strings;
}

// The pointers borrow the strings' own storage, so the vector passed in must stay alive and
// unchanged while they are used. The closing null is how posix_spawn finds the end of argv and
// envp.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

fs::path MakeTempDir(const char* stem)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

Child StartProgram(const std::string& binary, const std::vector<std::string>& args,
                   const EnvChanges& env)
{
    Child child;
    child.outDir = MakeTempDir("glyfkeep-run");
    if (child.outDir.empty()) {
        ADD_FAILURE() << "cannot make a folder for the child's output";
        return child;
    }
    fs::path outFile = child.outDir / "stdout", errFile = child.outDir / "stderr";
    std::vector<std::string> envStrings = Environment(env);
    // By convention argv[0] is the program itself, so the caller's arguments start at index 1.
    std::vector<std::string> argStrings{binary};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> envp = Pointers(envStrings), argv = Pointers(argStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads end of file at once, so a child that asks for input cannot hang on the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so a bare name has to be resolved first, for example with
    // FindInPath. It returns the error number, which is why rc goes to strerror below.
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << binary << ": " << std::strerror(rc);
        fs::remove_all(child.outDir);
        // The folder is already gone, and pid is still -1, so a later wait returns without
        // touching either.
        child.outDir.clear();
        return child;
    }
    child.pid = pid;
    return child;
}

Child StartForked(const std::function<void()>& body)
{
    Child child;
    child.outDir = MakeTempDir("glyfkeep-child");
    if (child.outDir.empty()) {
        ADD_FAILURE() << "cannot make a folder for the child's output";
        return child;
    }
    int outFd = open((child.outDir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int errFd = open((child.outDir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0) {
        ADD_FAILURE() << "cannot set up the child's output";
        return child;
    }
    // Flushed before the fork so that pending text is not duplicated in the child. In the other
    // direction, body must flush stdio itself before _exit, or its buffered output is lost.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        body();
        _exit(127); // the body must end the child itself
    }
    close(outFd);
    close(errFd);
    if (pid < 0)
        ADD_FAILURE() << "fork failed";
    child.pid = pid;
    return child;
}

ChildResult WaitChild(Child& child, int timeoutSeconds, bool timeoutFails)
{
    ChildResult result;
    // Covers both a failed start and a second wait on the same child.
    if (child.pid < 0)
        return result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(child.pid, &wstatus, WNOHANG);
        if (done == child.pid)
            break;
        // Tested only after waitpid found the child still running, so one that has already ended
        // is not counted as late.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &wstatus, 0);
            result.timedOut = true;
            if (timeoutFails)
                ADD_FAILURE() << "a child did not end within " << timeoutSeconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Once reaped, the id may be given to another process, so it is forgotten here.
    child.pid = -1;
    // An exit with 3 gives status 3 and signal 0; death by SIGKILL from elsewhere gives status -1
    // and signal 9. After a timeout both keep their defaults and timedOut alone tells the story.
    if (!result.timedOut && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (!result.timedOut && WIFSIGNALED(wstatus))
        result.signal = WTERMSIG(wstatus);
    // Read after the child has ended and before the folder is removed.
    result.stdOut = ReadAll(child.outDir / "stdout");
    result.stdErr = ReadAll(child.outDir / "stderr");
    std::error_code ec;
    fs::remove_all(child.outDir, ec);
    return result;
}

ChildResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                       const EnvChanges& env, int timeoutSeconds)
{
    Child child = StartProgram(binary, args, env);
    return WaitChild(child, timeoutSeconds);
}

std::string ReadFileBytes(const fs::path& file)
{
    return ReadAll(file);
}

std::string FindInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry means the current folder: in /usr/bin::/bin the middle one is tried
        // as ./name.
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

} // namespace testsupport
