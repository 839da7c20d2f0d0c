// The emulated palmtop as a whole: builds its screen, graphics service, keyboard,
// identification, system services, drive and heap from a configuration, and installs
// them behind the toolkit's seam, with the record of what the program reports of its run. One
// machine is installed at a time: the last one built is Machine::Current() and the seam leads to it
// until it is destroyed.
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
    ~Machine(); // uninstalls everything from the seam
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
    MachineConfig config;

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

    static Machine* Current();

  private:
    bool graphicsInstalled_ = false;
};

} // namespace lxsim
