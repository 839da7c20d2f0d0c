// The forked picker run: the child builds its palmtop, wraps the machine's DOS in the
// fault layer, runs the entry routine and writes one report record into a pipe before it
// leaves with _exit (no exit handlers of the test process run in the child).
#include "tests/reliability/picker_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "app/picker.h"
#include "lxsim/dos.h"
#include "lxsim/heap.h"
#include "lxsim/keyscript.h"
#include "seam/dos.h"
#include "tests/support/palmtop.h"

namespace reliability
{

namespace
{

// What the child tells the parent; plain data through a pipe.
struct Report {
    // True only when the entry routine came back by itself. A run that leaves through the exit
    // hook or runs out of keys keeps it false, so the parent can tell a returned 1 from an exit
    // with 1.
    bool returned;
    bool scriptRanOut;
    bool graphicsAtEnd;
    int waits;
    int keysRead;
    uint64_t heapRequests;
    // Heap request count at the first attempt to open a file for writing or create a temporary
    // one; -1 when the run never got that far.
    int64_t requestsBeforeSave;
    uint64_t bytesHeldAtEnd;
};

// The child's state: one run per process, so plain globals are enough.
FileFaults faults;
Report report;
int reportFd = -1;
// Set in ChildRun before any hook can fire, because Finish reads the screen state through it. It
// is never deleted: the child ends with _exit.
lxsim::Machine* machine = nullptr;

const vor::DosOps& Real()
{
    return lxsim::MachineDosOps();
}

// A write-side path into \_DAT moved to a folder that is not there.
std::string Redirected(const char* dosPath)
{
    // A null path becomes an empty string, which holds no match and comes back unchanged.
    std::string path = dosPath ? dosPath : "";
    if (!faults.saveFolderMissing)
        return path;
    std::string lower;
    // Lowered byte by byte, so the copy keeps the length of path and an offset found in it fits
    // the original. With saveFolderMissing set, C:\_DAT\A.TMP becomes C:\_NOFOLDER\A.TMP. The cast
    // keeps tolower from receiving a negative value.
    for (char ch : path)
        lower.push_back((char)std::tolower((unsigned char)ch));
    size_t at = lower.find("_dat");
    if (at != std::string::npos)
        path.replace(at, 4, "_NOFOLDER");
    return path;
}

vor::DosFile* Open(const char* dosPath, const char* mode)
{
    bool writing = mode && mode[0] == 'w';
    // Noted before the refusal below, so a save that is turned away still marks where it began.
    // The test for a negative value keeps the first mark when more files are opened.
    if (writing && report.requestsBeforeSave < 0)
        report.requestsBeforeSave = (int64_t)lxsim::Heap().requests;
    if (writing && faults.refuseWrites)
        return nullptr;
    // The redirected string is a temporary that lives until the end of this full expression, long
    // enough for the call. Paths opened for reading are passed on untouched.
    return Real().open(writing ? Redirected(dosPath).c_str() : dosPath, mode);
}

vor::DosFile* CreateTemp(const char* dosFolder, char* path, size_t room)
{
    if (report.requestsBeforeSave < 0)
        report.requestsBeforeSave = (int64_t)lxsim::Heap().requests;
    if (faults.refuseWrites)
        return nullptr;
    return Real().createTemp(Redirected(dosFolder).c_str(), path, room);
}

size_t Read(void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    return Real().read(buffer, size, count, file);
}

size_t Write(const void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    if (faults.writeStopsAfter < 0)
        return Real().write(buffer, size, count, file);
    // The limit applies to each call separately, not to the file's total. With a limit of 10, 100
    // items of 1 byte store 10 bytes and return 10, while 5 such items store all 5 bytes and
    // return 4, so the caller still sees a short write.
    size_t stored = std::min(size * count, (size_t)faults.writeStopsAfter);
    if (stored)
        Real().write(buffer, 1, stored, file);
    // The write fails whatever it stored: whole items counted, never all of them.
    size_t items = size ? stored / size : 0;
    return items < count ? items : count - 1;
}

int Seek(vor::DosFile* file, long offset, int whence)
{
    return Real().seek(file, offset, whence);
}
long Tell(vor::DosFile* file)
{
    return Real().tell(file);
}
int Flush(vor::DosFile* file)
{
    return faults.flushFails ? -1 : Real().flush(file);
}
int Close(vor::DosFile* file)
{
    // The real close runs first even when failure is to be reported, so the file is not left open
    // behind the simulated error.
    int result = Real().close(file);
    return faults.closeFails ? -1 : result;
}
int Rename(const char* from, const char* to)
{
    if (faults.refuseWrites || faults.renameFails)
        return -1;
    // Both names go through the same redirection as the opens. A path that already points at the
    // missing folder has no match left and stays as it is.
    return Real().rename(Redirected(from).c_str(), Redirected(to).c_str());
}
int Remove(const char* dosPath)
{
    if (faults.refuseWrites)
        return -1;
    return Real().remove(Redirected(dosPath).c_str());
}
const char* GetEnv(const char* name)
{
    return Real().getenv(name);
}
int Run(const char* path, const char* arg)
{
    return Real().run(path, arg);
}
void Exit(int status)
{
    Real().exit(status);
}

// Initialised by position, so the order must follow the members of vor::DosOps. The table has
// static storage because the toolkit is given its address for the whole run.
const vor::DosOps faultLayer = {Open,  CreateTemp, Read,   Write,  Seek, Tell, Flush,
                                Close, Rename,     Remove, GetEnv, Run,  Exit};

// The common way out for a normal return, the exit hook and an exhausted script. It takes the
// closing measurements, sends the record and ends the process, so none of its callers continues.
// The parent sees the low 8 bits of status: -1 arrives as 255.
[[noreturn]] void Finish(int status)
{
    report.graphicsAtEnd = machine->lcd.graphicsMode;
    report.heapRequests = lxsim::Heap().requests;
    report.bytesHeldAtEnd = lxsim::Heap().inUse;
    // _exit does not flush stdio, so text still buffered would be missing from the captured
    // output.
    std::fflush(stdout);
    std::fflush(stderr);
    ssize_t written = write(reportFd, &report, sizeof report);
    (void)written;
    _exit(status);
}

// Fork copied the test process's memory, so toolkit globals, faults and report are set afresh
// before anything runs. The hooks are in place before the entry routine starts, and run may be
// captured by reference because this frame is never left.
[[noreturn]] void ChildRun(const PickerRun& run, int outFd, int errFd)
{
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    testsupport::ResetToolkitGlobals();
    faults = run.faults;
    report = Report{};
    report.requestsBeforeSave = -1;

    lxsim::MachineConfig config;
    config.model = run.model;
    config.driveC = run.drive;
    machine = new lxsim::Machine(std::move(config));
    vor::SetDosOps(&faultLayer);
    machine->keyboard.Script(run.keys);
    machine->keyboard.onWait = [&run] {
        // Each wait is counted, but the caller's callback runs on the first one alone, when it can
        // inspect or change the machine in mid-run.
        if (report.waits++ == 0 && run.onFirstWait)
            run.onFirstWait(*machine);
    };
    machine->keyboard.onKey = [](uint16_t) { ++report.keysRead; };
    machine->keyboard.onEmpty = [] {
        report.scriptRanOut = true;
        // No more keys will come, so the run ends here with status 3; scriptRanOut tells this
        // apart from a program that chose 3 itself.
        Finish(3);
    };
    machine->onExit = [](int status) { Finish(status); };
    // Armed last, after the machine and its script have been set up.
    lxsim::Heap().failAt = run.failRequest;

    int status = vor::PickerMain();
    report.returned = true;
    Finish(status);
}

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Forks one run, waits for it with a deadline, then merges three sources into the outcome: the
// wait status, the piped record and the captured output files. Setup failures are reported to the
// test and return a default outcome.
PickerOutcome RunPicker(const PickerRun& run, int timeoutSeconds)
{
    PickerOutcome outcome;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyfkeep-child-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder for the child's output";
        return outcome;
    }
    std::filesystem::path outDir = pattern;
    int outFd = open((outDir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int errFd = open((outDir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int pipeFds[2];
    if (outFd < 0 || errFd < 0 || pipe(pipeFds) != 0) {
        ADD_FAILURE() << "cannot set up the child's output";
        return outcome;
    }
    // Text left in the buffers would be copied by fork, and the child's own flush would then write
    // it into the captured output.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        reportFd = pipeFds[1];
        ChildRun(run, outFd, errFd);
    }
    // The parent must drop its write end; otherwise the read below would block for ever when the
    // child dies without sending a record.
    close(pipeFds[1]);
    close(outFd);
    close(errFd);
    if (pid < 0) {
        close(pipeFds[0]);
        ADD_FAILURE() << "fork failed";
        return outcome;
    }

    int waitStatus = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        pid_t done = waitpid(pid, &waitStatus, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A blocking wait is fine after SIGKILL, and it reaps the child so that no zombie
            // remains.
            waitpid(pid, &waitStatus, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!outcome.timedOut && WIFEXITED(waitStatus)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(waitStatus);
    } else if (!outcome.timedOut && WIFSIGNALED(waitStatus)) {
        outcome.signal = WTERMSIG(waitStatus);
    }

    Report received{};
    // Read only once the child is gone, which works because the small record fits in the pipe's
    // buffer. A crashed or killed child yields end of file, and reported keeps its default.
    if (read(pipeFds[0], &received, sizeof received) == (ssize_t)sizeof received) {
        outcome.reported = true;
        outcome.returned = received.returned;
        outcome.scriptRanOut = received.scriptRanOut;
        outcome.graphicsAtEnd = received.graphicsAtEnd;
        outcome.waits = received.waits;
        outcome.keysRead = received.keysRead;
        outcome.heapRequests = received.heapRequests;
        outcome.requestsBeforeSave = received.requestsBeforeSave;
        outcome.bytesHeldAtEnd = received.bytesHeldAtEnd;
    }
    close(pipeFds[0]);
    outcome.stdOut = Slurp(outDir / "stdout");
    outcome.stdErr = Slurp(outDir / "stderr");
    std::error_code ec;
    std::filesystem::remove_all(outDir, ec);
    return outcome;
}

std::vector<uint16_t> Keys(const std::string& script)
{
    lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(script);
    // A bad script fails the test but does not stop it; the keys held in the result are still
    // returned.
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.keys;
}

} // namespace reliability
