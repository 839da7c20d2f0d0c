// Finds and loads the window module: beside the program in the build tree, in the
// program's library folder once installed, else by its bare name, which the dynamic loader
// looks up in the program's run path: a program built on the installed package carries the
// package's library folder there (the CMake package and the pkg-config file add it).
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "host/host_window.h"

namespace host
{

namespace
{

namespace fs = std::filesystem;

const char kModuleName[] = "glyfkeep-window.so";

std::vector<fs::path> ModuleCandidates()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    fs::path dir = exe.parent_path();
    return {dir / kModuleName, dir / ".." / GLYFKEEP_PKGLIBDIR_FROM_BINDIR / kModuleName};
}

} // namespace

std::unique_ptr<HostWindow> OpenWindow(const WindowRequest& request, std::string& error,
                                       std::string& notice)
{
    // Loaded for the rest of the run: SDL's own threads and atexit handlers live in it.
    void* module = nullptr;
    std::string where = kModuleName;
    for (const fs::path& candidate : ModuleCandidates()) {
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            continue;
        where = candidate.string();
        module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        break;
    }
    if (where == kModuleName)
        module = dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = where == kModuleName ? std::string("the window module ") + kModuleName +
                                           " is neither beside the program nor in its run path"
                                     : std::string(dlerror());
        return nullptr;
    }
    auto open = reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry));
    if (!open) {
        error = where + " is not the window module";
        return nullptr;
    }
    return std::unique_ptr<HostWindow>(open(&request, &error, &notice));
}

} // namespace host
