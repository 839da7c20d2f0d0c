// Finds and loads the window module: beside the program in the build tree, or in the
// program's library folder once installed.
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
    std::string tried;
    for (const fs::path& candidate : ModuleCandidates()) {
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            continue;
        // Loaded for the rest of the run: SDL's own threads and atexit handlers live in it.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            error = dlerror();
            return nullptr;
        }
        auto open = reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry));
        if (!open) {
            error = candidate.string() + " is not the window module";
            return nullptr;
        }
        return std::unique_ptr<HostWindow>(open(&request, &error, &notice));
    }
    error =
        std::string("the window module ") + kModuleName + " is not installed beside the program";
    return nullptr;
}

} // namespace host
