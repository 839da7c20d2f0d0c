// DOS on the emulated palmtop: the files of dos_files.cpp and the folders of
// dos_folders.cpp, the environment of the machine's configuration (never the host's),
// programs run with posix_spawn and waited for, and the exit that lets the front end finish
// first.
#include "lxsim/dos.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lxsim/dos_files.h"
#include "lxsim/dos_folders.h"
#include "lxsim/machine.h"

extern char** environ;

namespace lxsim
{

namespace
{

const char* GetEnv(void* context, const char* name)
{
    if (!name)
        return nullptr;
    const auto& environment = MachineOf(context).config.environment;
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

// A path with a drive letter or a backslash is a DOS path on the drive; anything else is
// taken as a host path (the display program of a test or the launcher lives on the host).
bool IsDosPath(const std::string& path)
{
    bool driveLetter = path.size() >= 2 && path[1] == ':' && std::isalpha((unsigned char)path[0]);
    return driveLetter || path.find('\\') != std::string::npos;
}

// Starts the program without a shell, so its argument arrives exactly as given, and waits.
// The exit status; 128 + the signal when a signal ended it; -1 when it could not start.
int Spawn(const std::string& hostPath, const std::string& argv0, const char* arg)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(argv0.c_str()));
    if (arg)
        argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = 0;
    if (posix_spawn(&pid, hostPath.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int Run(void* context, const char* path, const char* arg)
{
    if (!path)
        return -1;
    Machine* machine = &MachineOf(context);
    std::vector<std::string> record{path};
    if (arg)
        record.push_back(arg);
    machine->programsRun.push_back(record);

    std::string given = path;
    std::string hostPath = given;
    if (IsDosPath(given)) {
        auto mapped = machine->MapDos(given);
        if (!mapped)
            return -1;
        hostPath = mapped->string();
    }
    int status = Spawn(hostPath, given, arg);
    // A display program that ran to success has made the graphics service resident.
    if (status == 0 && !machine->graphicsInstalled())
        machine->InstallGraphics();
    return status;
}

void Exit(void* context, int status)
{
    Machine& machine = MachineOf(context);
    if (machine.onExit)
        machine.onExit(status);
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

const vor::DosOps machineDos = {files::Open,
                                files::CreateTemp,
                                files::Read,
                                files::Write,
                                files::Seek,
                                files::Tell,
                                files::Flush,
                                files::Close,
                                files::Rename,
                                files::Remove,
                                GetEnv,
                                Run,
                                Exit,
                                folders::FindFirst,
                                folders::FindNext,
                                folders::MakeFolder,
                                folders::RemoveFolder};

} // namespace

const vor::DosOps& MachineDosOps()
{
    return machineDos;
}

Machine& MachineOf(void* context)
{
    return *static_cast<Machine*>(context);
}

} // namespace lxsim
