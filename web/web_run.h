// The web host's run of a program: the emulated palmtop on emscripten's in-memory drive
// (/drive), the screen handed to the page at every wait for a key, the keys taken from the
// page (the program waits for them through Asyncify), and the end of the run (its status,
// what came of it) handed to the page. A program's page is built by glyfkeep_web_page()
// (web/CMakeLists.txt) from its sources and a page of its own.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "lxsim/machine.h"

namespace web
{

// The line after the run, and whether the run left a file for the page to offer.
struct WebEnding {
    std::string line;
    bool offer = false;
};

struct WebProgram {
    std::string name; // argv[0]
    int (*entry)(int argc, char** argv) = nullptr;
    std::vector<std::string> args;                // argv[1] on
    std::map<char, std::filesystem::path> drives; // drives besides C:, by letter
    // Called once the machine is built, before the program starts (its services installed);
    // null: nothing.
    std::function<void()> started;
    // The screen in words for the page's screen readers, at every wait for a key; null: none.
    std::function<std::string(const lxsim::Machine& machine)> describe;
    // Words the end of the run; null: the program's reported line, else its status.
    std::function<WebEnding(const lxsim::Machine& machine, host::RunEnd end, int status)> outcome;
};

// A dialog item's label as a screen reader should say it: no hot-key '&', no padding blanks.
std::string SpokenLabel(const char* label);

// Runs the program once on a machine of this model; its status. A run that ends through
// DOS's exit never returns: the page starts a new instance for the next run.
int WebRun(const WebProgram& program, int model);

} // namespace web
