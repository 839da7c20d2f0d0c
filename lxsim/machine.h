// The emulated palmtop as a whole: builds its screen, graphics service, keyboard,
// identification, system services, drive and heap from a configuration, and installs
// them behind the toolkit's seam, with the record of what the program reports of its run,
// each with its own part (or the machine) as the context
// that the seam hands back, so that nothing of a machine lives outside it.
//
// One process may hold several machines; the seam leads to one of them at a time, the one
// installed last. A machine installs itself when it is built (one machine needs nothing
// more) and again with Install(), which puts it behind every seam table in place of what
// was there. A machine that is not installed keeps its screen, drives, keyboard queue and
// heap counts as they are, and goes on from there once installed again. Destroying a
// machine takes it out of every table that still leads to it, which then answers as with
// nothing installed; a table that another machine (or a test's handler) holds stays as it is,
// so a handler installed over a machine, which hands calls on to it, goes before the machine
// does. A machine without the counting heap leaves the heap as it finds it. Blocks go back to
// the heap they came from: one freed while another machine is installed is released but
// still counted as in use by its own machine's heap.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>
#include "lxsim/clock.h"
#include "lxsim/dos.h"
#include "lxsim/drive.h"
#include "lxsim/graphics.h"
#include "lxsim/heap.h"
#include "lxsim/keyboard.h"
#include "lxsim/lcd.h"
#include "lxsim/mouse.h"
#include "lxsim/run_record.h"
#include "lxsim/sysservices.h"

namespace lxsim
{

struct MachineConfig {
    int model = 200;              // 95, 100, 200, or 0: a PC that does not answer identification
    bool graphicsService = true;  // false: a PC without the service until CGAGRAPH's program runs
    std::filesystem::path driveC; // the host folder that stands for drive C:
    // Further drives: a letter (D to Z) and the host folder that stands for it.
    std::map<char, std::filesystem::path> otherDrives;
    std::map<std::string, std::string> environment;
    std::vector<Task> tasks;
    VectorState vectors = VectorState::Installed;
    std::optional<std::string> clipboardText;
    bool countingHeap = true; // install the counting heap under the memory calls
    bool mouse = true;        // a mouse driver on interrupt 33h; false: none, reset answers 0
    // The counting heap's size: the palmtop's 640 KiB of memory for the program's own data.
    size_t heapLimit = 640 * 1024;
    int64_t heapFailAt = -1;    // the counting heap's first refused request; -1: none
    bool heapFailAfter = false; // and every request after it
};

class Machine
{
  public:
    explicit Machine(MachineConfig config);
    ~Machine(); // takes itself out of every seam table that still leads to it
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Lcd lcd;
    GraphicsService graphics{lcd};
    Keyboard keyboard;
    Mouse mouse; // answers interrupt 33h only when config.mouse
    Clock clock;
    SystemServices services;
    Drive drive; // C:
    std::vector<Drive> otherDrives;
    CountingHeap heap; // under the memory calls only when config.countingHeap
    MachineConfig config;

    // Puts this machine behind every seam table: the interrupts, the system services and
    // their vectors, DOS, and (with config.countingHeap) the heap.
    void Install();

    // The host path of a DOS path on any of the machine's drives: a path without a drive
    // letter is on C:, the current drive. Null as Drive::Map says, or for a letter that
    // names no drive.
    std::optional<std::filesystem::path> MapDos(std::string_view dosPath) const;

    // The machine's entry stays on interrupt 5Fh the whole time; until the service is
    // installed it answers nothing (registers as loaded), as an empty vector would.
    bool graphicsInstalled() const { return graphicsInstalled_; }
    void InstallGraphics(); // what a resident display driver does

    // Programs run through the DOS seam (path as given, then the argument if any), in
    // order; also the runs that could not start.
    std::vector<std::vector<std::string>> programsRun;
    // The DOS calls' last replaced file and last failure, for the front end's report.
    DosRecord dosRecord;
    // The program's own account of its run: its outcome line and its facts (platform/program.h).
    RunRecord record;
    // Called by the DOS exit before the process ends (flush screenshots, statistics).
    std::function<void(int status)> onExit;

  private:
    bool graphicsInstalled_ = false;
};

} // namespace lxsim
