// What each key costs the emulated palmtop: graphics-service calls (in all and per function),
// pixels written and changed, scrolls, the heap and the host's time, as one JSON line per key read
// from the keyboard service and per pointer event the program saw, a line for the start-up and
// a closing total.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include "lxsim/lcd.h"
#include "lxsim/machine.h"

namespace host
{

// The counters of one stretch of the run (a key, the start-up or the whole run).
struct KeyCost {
    uint64_t calls = 0;
    std::array<uint64_t, 256> callsByFunction{};
    uint64_t pixelsWritten = 0;
    uint64_t pixelsChanged = 0; // pixels that differ on the LCD from the stretch's start
    uint64_t scrolls = 0;
    size_t heapInUse = 0; // at the stretch's end
    size_t heapPeak = 0;  // the highest in-use figure of the run up to the stretch's end
    // The host's time for the stretch, in microseconds: from the key's read (or the stretch's
    // start, for the start-up) to its end, so a window's wait for the user is not in it.
    uint64_t hostMicroseconds = 0;
};

// One JSON object, without the line's end: the fields of the cost as one line of the file.
// label is written first: "key": "5000" for a key, "pointer": "Press@10,20" for a pointer
// event (its key-script word), or the cost is nested under its name ({"startup": {...}},
// {"total": {...}}) when key and pointer are empty.
std::string FormatCost(const KeyCost& cost, std::optional<uint16_t> key, const std::string& name,
                       const std::optional<std::string>& pointer = std::nullopt);

// The stretches are cut at the keyboard's waits: a key's line spans from the wait that
// delivered it to the next wait (or the end of the run). The first line, "startup", spans
// from the start to the first wait, and holds what the program does before its first read
// from the keyboard service, the queued start-up keys included: a queued key never reaches
// the service and so gets no line of its own. Drawing done after the last key (closing the
// dialog, the text mode switch) belongs to that key.
class KeyStats
{
  public:
    // Opens the file for writing; null and a one-line error when it cannot be created.
    // programName prefixes the line Finish writes when the file could not be written whole.
    static std::unique_ptr<KeyStats> Open(lxsim::Machine& machine,
                                          const std::filesystem::path& file,
                                          const std::string& programName, std::string& error);
    ~KeyStats(); // finishes the file if Finish was not called

    KeyStats(const KeyStats&) = delete;
    KeyStats& operator=(const KeyStats&) = delete;

    // Chains onto the keyboard's onWait and onKey and the machine's onExit, keeping what the
    // front end set there. Call it after the front end has set its hooks.
    void Attach();

    void OnWait();             // closes the stretch that ends here and starts the next
    void OnKey(uint16_t code); // names the open stretch after the key it read
    void OnPointer();          // names it after the pointer event the program saw
    // Writes the open stretch and the total and closes the file; later calls do nothing.
    // False (with a line on stderr) when the file could not be written whole.
    bool Finish();

  private:
    KeyStats(lxsim::Machine& machine, std::FILE* out, std::filesystem::path file,
             std::string programName);

    struct Snapshot {
        uint64_t calls = 0;
        std::array<uint64_t, 256> callsByFunction{};
        uint64_t pixelsWritten = 0;
        uint64_t scrolls = 0;
    };
    Snapshot Take() const;
    KeyCost CostSince(const Snapshot& from) const; // with the heap as it is now
    void CloseStretch();

    lxsim::Machine& machine_;
    std::FILE* out_;
    std::filesystem::path file_;
    std::string programName_;
    bool written_ = true;
    Snapshot runStart_;
    Snapshot stretchStart_;
    lxsim::Lcd screenAtStretchStart_;
    uint64_t changedSum_ = 0; // pixels_changed of the lines written, for the total
    uint64_t hostSum_ = 0;    // host_us of the lines written, for the total
    std::chrono::steady_clock::time_point stretchClock_ = std::chrono::steady_clock::now();
    bool waited_ = false; // a wait was seen: the start-up is over
    std::optional<uint16_t> key_;
    std::optional<std::string> pointer_;
    bool finished_ = false;
};

} // namespace host
