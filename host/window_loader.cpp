// Finds and loads the window module: beside the program in the build tree, in the
// program's library folder once installed, else in the folders where the dynamic loader
// looks for the program's libraries: a program built on the installed package carries the
// package's module folder in its run path (the CMake package and the pkg-config file add
// it). The folders are asked of the loader and searched here, since a dlopen by bare name
// searches the run path of its caller, which under a sanitizer is the sanitizer's library.
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "host/host_window.h"

namespace host
{

namespace
{

namespace fs = std::filesystem;

const char kModuleName[] = "glyfkeep-window.so";

// The program's library search path as the dynamic loader has it: its run path among them.
std::vector<fs::path> LibrarySearchPath()
{
    std::vector<fs::path> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size;
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return folders;
    std::vector<std::max_align_t> room(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(room.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

std::vector<fs::path> ModuleCandidates()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    fs::path dir = exe.parent_path();
    std::vector<fs::path> candidates{dir / kModuleName,
                                     dir / ".." / GLYFKEEP_PKGLIBDIR_FROM_BINDIR / kModuleName};
    for (const fs::path& folder : LibrarySearchPath())
        candidates.push_back(folder / kModuleName);
    return candidates;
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
