// The forked picker run: the child builds its palmtop, wraps the machine's DOS in the
// fault layer, runs the entry routine and writes one report record into a pipe before it
// leaves with _exit (no exit handlers of the test process run in the child).
#include "tests/support/picker_child.h"

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "picker/picker.h"
#include "lxsim/dos.h"
#include "lxsim/heap.h"
#include "lxsim/keyscript.h"
#include "seam/dos.h"
#include "tests/support/child_process.h"
#include "tests/support/palmtop.h"

namespace reliability
{

namespace
{

// What the child tells the parent; plain data through a pipe.
struct Report {
    bool returned;
    bool scriptRanOut;
    bool graphicsAtEnd;
    int waits;
    int keysRead;
    uint64_t heapRequests;
    // Stays negative until the first write-side open, so zero can mean a save that began before
    // any heap request.
    int64_t requestsBeforeSave;
    uint64_t bytesHeldAtEnd;
    uint64_t heapPeak;
    // Takes the type of the screen's own bits, so the record follows that layout. The struct
    // crosses the pipe as raw bytes and must hold no pointers.
    decltype(lxsim::Lcd::bits) screen;
};

// The child's state: one run per process, so plain globals are enough.
FileFaults faults;
Report report;
int reportFd = -1;
lxsim::Machine* machine = nullptr;

// The machine's own table, under the fault layer; its context is the machine.
const vor::DosOps& Real()
{
    return lxsim::MachineDosOps();
}

// A write-side path into \_DAT moved to a folder that is not there.
std::string Redirected(const char* dosPath)
{
    // A null path becomes an empty string, so the search below is defined for it.
    std::string path = dosPath ? dosPath : "";
    if (!faults.saveFolderMissing)
        return path;
    std::string lower;
    // Lower-casing makes the match case-blind. The copy keeps the length, so an offset found in it
    // also fits the original path.
    for (char ch : path)
        lower.push_back((char)std::tolower((unsigned char)ch));
    size_t at = lower.find("_dat");
    // Only the first match is replaced: C:\_DAT\A.TXT becomes C:\_NOFOLDER\A.TXT.
    if (at != std::string::npos)
        path.replace(at, 4, "_NOFOLDER");
    return path;
}

vor::DosFile* Open(void*, const char* dosPath, const char* mode)
{
    // Only modes that start with w count as writing; a read or append open passes through with its
    // path unchanged.
    bool writing = mode && mode[0] == 'w';
    // Noted before the refusal below, so a refused save still leaves its mark. The sign test keeps
    // the first count when more files are opened.
    if (writing && report.requestsBeforeSave < 0)
        report.requestsBeforeSave = (int64_t)lxsim::Heap().requests;
    if (writing && faults.refuseWrites)
        return nullptr;
    return Real().open(machine, writing ? Redirected(dosPath).c_str() : dosPath, mode);
}

vor::DosFile* CreateTemp(void*, const char* dosFolder, char* path, size_t room)
{
    // A save may start here or in Open; whichever comes first sets the mark.
    if (report.requestsBeforeSave < 0)
        report.requestsBeforeSave = (int64_t)lxsim::Heap().requests;
    if (faults.refuseWrites)
        return nullptr;
    return Real().createTemp(machine, Redirected(dosFolder).c_str(), path, room);
}

size_t Read(void*, void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    return Real().read(machine, buffer, size, count, file);
}

size_t Write(void*, const void* buffer, size_t size, size_t count, vor::DosFile* file)
{
    if (faults.writeStopsAfter < 0)
        return Real().write(machine, buffer, size, count, file);
    // The limit holds for each call, not for the file as a whole. With a limit of 10, 5 items of 4
    // bytes store 10 bytes and return 2; 2 such items store all 8 bytes and still return 1.
    size_t stored = std::min(size * count, (size_t)faults.writeStopsAfter);
    // Written as single bytes, so that an item can be cut in the middle.
    if (stored)
        Real().write(machine, buffer, 1, stored, file);
    // The write fails whatever it stored: whole items counted, never all of them.
    size_t items = size ? stored / size : 0;
    return items < count ? items : count - 1;
}

int Seek(void*, vor::DosFile* file, long offset, int whence)
{
    return Real().seek(machine, file, offset, whence);
}
long Tell(void*, vor::DosFile* file)
{
    return Real().tell(machine, file);
}
int Flush(void*, vor::DosFile* file)
{
    return faults.flushFails ? -1 : Real().flush(machine, file);
}
int Close(void*, vor::DosFile* file)
{
    // The real close runs first, so the machine's file is released even when failure is reported.
    int result = Real().close(machine, file);
    return faults.closeFails ? -1 : result;
}
int Rename(void*, const char* from, const char* to)
{
    if (faults.refuseWrites || faults.renameFails)
        return -1;
    // Both names go through the same redirection as the opens, so source and target agree on the
    // folder.
    return Real().rename(machine, Redirected(from).c_str(), Redirected(to).c_str());
}
int Remove(void*, const char* dosPath)
{
    if (faults.refuseWrites)
        return -1;
    return Real().remove(machine, Redirected(dosPath).c_str());
}
const char* GetEnv(void*, const char* name)
{
    return Real().getenv(machine, name);
}
int Run(void*, const char* path, const char* arg)
{
    return Real().run(machine, path, arg);
}
void Exit(void*, int status)
{
    Real().exit(machine, status);
}

// The folder calls pass through unchanged: the picker makes no folder.
const vor::DosOps faultLayer = {
    Open,
    CreateTemp,
    Read,
    Write,
    Seek,
    Tell,
    Flush,
    Close,
    Rename,
    Remove,
    GetEnv,
    Run,
    Exit,
    [](void*, const char* p, uint8_t a, vor::DosFindData* f) {
        return Real().findFirst(machine, p, a, f);
    },
    [](void*, vor::DosFindData* f) { return Real().findNext(machine, f); },
    [](void*, const char* p) { return Real().makeFolder(machine, p); },
    [](void*, const char* p) { return Real().removeFolder(machine, p); }};

[[noreturn]] void Finish(int status)
{
    // Gathers the end state, sends it and leaves. The entry routine's return, the DOS exit and an
    // exhausted key list all end here.
    report.graphicsAtEnd = machine->lcd.graphicsMode;
    report.heapRequests = lxsim::Heap().requests;
    report.bytesHeldAtEnd = lxsim::Heap().inUse;
    report.heapPeak = lxsim::Heap().peak;
    report.screen = machine->lcd.bits;
    // _exit does not flush stdio buffers, so pending output would be lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // The parent reads only after the wait for the child is over, so the record must fit in the
    // pipe's buffer or this write would block.
    ssize_t written = write(reportFd, &report, sizeof report);
    (void)written;
    _exit(status);
}

[[noreturn]] void ChildRun(const PickerRun& run)
{
    // Groups go first and the user last: once the user has changed, the process may no longer
    // change its groups.
    if (run.runAsUser != 0 &&
        (setgroups(0, nullptr) != 0 || setgid(run.runAsUser) != 0 || setuid(run.runAsUser) != 0))
        _exit(126);
    testsupport::ResetToolkitGlobals();
    faults = run.faults;
    report = Report{};
    // The zeroed record would read as a save already seen, since the mark is only set while
    // negative.
    report.requestsBeforeSave = -1;

    lxsim::MachineConfig config;
    config.model = run.model;
    config.driveC = run.drive;
    config.otherDrives = run.otherDrives;
    machine = new lxsim::Machine(std::move(config));
    // Installed once the machine exists, because the layer's functions use the global machine and
    // ignore their context.
    vor::SetDosOps({&faultLayer, nullptr});
    machine->keyboard.Script(run.keys);
    // Capturing the run by reference holds because this function never returns.
    machine->keyboard.onWait = [&run] {
        if (report.waits++ == 0 && run.onFirstWait)
            run.onFirstWait(*machine);
    };
    machine->keyboard.onKey = [](uint16_t) { ++report.keysRead; };
    machine->keyboard.onEmpty = [] {
        report.scriptRanOut = true;
        Finish(3);
    };
    machine->onExit = [](int status) { Finish(status); };
    lxsim::Heap().failAt = run.failRequest;

    int status = run.program ? run.program() : picker::PickerMain();
    report.returned = true;
    Finish(status);
}

} // namespace

PickerOutcome RunPicker(const PickerRun& run, int timeoutSeconds)
{
    PickerOutcome outcome;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "cannot make the child's report pipe";
        return outcome;
    }
    testsupport::Child child = testsupport::StartForked([&] {
        close(pipeFds[0]);
        reportFd = pipeFds[1];
        ChildRun(run);
    });
    // With the parent's copy of the write end closed, a child that dies without a report gives end
    // of file below instead of a read that hangs.
    close(pipeFds[1]);
    testsupport::ChildResult result = testsupport::WaitChild(child, timeoutSeconds, false);
    outcome.timedOut = result.timedOut;
    outcome.exited = result.status >= 0;
    outcome.status = result.status;
    outcome.signal = result.signal;
    outcome.stdOut = result.stdOut;
    outcome.stdErr = result.stdErr;

    Report received{};
    // Anything but a whole record is dropped, which leaves reported false and the other fields at
    // their defaults.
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
        outcome.heapPeak = received.heapPeak;
        outcome.screen.bits = received.screen;
    }
    close(pipeFds[0]);
    return outcome;
}

std::vector<uint16_t> Keys(const std::string& script)
{
    lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(script);
    // A script that does not parse fails the test without stopping it; the keys are still
    // returned.
    EXPECT_TRUE(parsed.ok) << parsed.error;
    return parsed.keys;
}

} // namespace reliability
