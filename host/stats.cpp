// Per-key cost statistics: snapshots of the graphics service's counters and of the LCD at
// every keyboard wait, the differences written as JSON lines, and the run's total at the end.
#include "host/stats.h"

#include <bit>
#include <cinttypes>
#include <cstring>

#include "lxsim/heap.h"

namespace host
{

namespace
{

// Most of the screen is the same between two waits, so the words are compared first and
// only the differing ones counted.
uint64_t ChangedPixels(const lxsim::Lcd& before, const lxsim::Lcd& after)
{
    // The loop below reads whole 8-byte words, so a size with a remainder would make the last read
    // run past the end of bits.
    static_assert(sizeof(before.bits) % sizeof(uint64_t) == 0);
    uint64_t changed = 0;
    for (size_t i = 0; i < before.bits.size(); i += sizeof(uint64_t)) {
        uint64_t a, b;
        std::memcpy(&a, before.bits.data() + i, sizeof a);
        std::memcpy(&b, after.bits.data() + i, sizeof b);
        // The XOR leaves one set bit per differing pixel: bytes F0 and 3C give CC, four pixels.
        // Byte order does not matter to a count.
        if (a != b)
            changed += (uint64_t)std::popcount(a ^ b);
    }
    return changed;
}

// Leaves out the heap figures and the host time, which can be non-zero even when the program did
// nothing.
bool IsEmpty(const KeyCost& cost)
{
    return cost.calls == 0 && cost.pixelsWritten == 0 && cost.pixelsChanged == 0 &&
           cost.scrolls == 0;
}

} // namespace

// Builds the shared fields once, then picks the wrapping: a key wins over a pointer event, and
// name is used only when both are empty.
std::string FormatCost(const KeyCost& cost, std::optional<uint16_t> key, const std::string& name,
                       const std::optional<std::string>& pointer)
{
    char buffer[96];
    std::string fields;
    std::snprintf(buffer, sizeof buffer, "\"calls\": %" PRIu64 ", \"calls_by_function\": {",
                  cost.calls);
    fields += buffer;
    bool first = true;
    for (size_t function = 0; function < cost.callsByFunction.size(); ++function) {
        if (cost.callsByFunction[function] == 0)
            continue;
        std::snprintf(buffer, sizeof buffer, "%s\"%02zX\": %" PRIu64, first ? "" : ", ", function,
                      cost.callsByFunction[function]);
        fields += buffer;
        first = false;
    }
    std::snprintf(buffer, sizeof buffer,
                  "}, \"pixels_written\": %" PRIu64 ", \"pixels_changed\": %" PRIu64
                  ", \"scrolls\": %" PRIu64,
                  cost.pixelsWritten, cost.pixelsChanged, cost.scrolls);
    fields += buffer;
    std::snprintf(buffer, sizeof buffer,
                  ", \"heap_in_use\": %zu, \"heap_peak\": %zu, \"host_us\": %" PRIu64,
                  cost.heapInUse, cost.heapPeak, cost.hostMicroseconds);
    fields += buffer;

    if (key) {
        std::snprintf(buffer, sizeof buffer, "{\"key\": \"%04X\", ", (unsigned)*key);
        return buffer + fields + "}";
    }
    // The text goes in without JSON escaping, so it must hold no quote or backslash; OnPointer
    // builds it from fixed words, numbers, "@" and a comma.
    if (pointer)
        return "{\"pointer\": \"" + *pointer + "\", " + fields + "}";
    return "{\"" + name + "\": {" + fields + "}}";
}

std::unique_ptr<KeyStats> KeyStats::Open(lxsim::Machine& machine, const std::filesystem::path& file,
                                         const std::string& programName, std::string& error)
{
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        error = "--stats: cannot write " + file.string();
        return nullptr;
    }
    return std::unique_ptr<KeyStats>(new KeyStats(machine, out, file, programName));
}

// runStart_ is filled by Take, which reads machine_, so machine_ must stay declared before it in
// the class. Counts made before this point are in the baseline and so in no line.
KeyStats::KeyStats(lxsim::Machine& machine, std::FILE* out, std::filesystem::path file,
                   std::string programName)
    : machine_(machine), out_(out), file_(std::move(file)), programName_(std::move(programName)),
      runStart_(Take()), stretchStart_(runStart_), screenAtStretchStart_(machine.lcd)
{
}

// Finish still reads the machine's counters and LCD, so the machine must outlive this object.
KeyStats::~KeyStats()
{
    Finish();
}

void KeyStats::Attach()
{
    lxsim::Keyboard& keyboard = machine_.keyboard;
    // The capture copies the old hook before the assignment replaces it. OnWait runs first, so the
    // work of the old hook is not timed as part of the stretch that just ended.
    keyboard.onWait = [this, previous = keyboard.onWait] {
        OnWait();
        if (previous)
            previous();
    };
    keyboard.onKey = [this, previous = keyboard.onKey](uint16_t code) {
        OnKey(code);
        if (previous)
            previous(code);
    };
    machine_.mouse.onSeen = [this, previous = machine_.mouse.onSeen] {
        OnPointer();
        if (previous)
            previous();
    };
    // The order is reversed here: what the earlier hook still draws or calls falls into the last
    // stretch, before Finish closes the file.
    machine_.onExit = [this, previous = machine_.onExit](int status) {
        if (previous)
            previous(status);
        Finish();
    };
}

KeyStats::Snapshot KeyStats::Take() const
{
    const lxsim::GraphicsService& graphics = machine_.graphics;
    return Snapshot{graphics.calls, graphics.callsByFunction, graphics.pixelsWritten,
                    graphics.scrolls};
}

// Counters are differences, but the heap figures are current levels. pixelsChanged and
// hostMicroseconds stay 0 for the caller to fill in.
KeyCost KeyStats::CostSince(const Snapshot& from) const
{
    Snapshot now = Take();
    KeyCost cost;
    cost.calls = now.calls - from.calls;
    for (size_t i = 0; i < now.callsByFunction.size(); ++i)
        cost.callsByFunction[i] = now.callsByFunction[i] - from.callsByFunction[i];
    cost.pixelsWritten = now.pixelsWritten - from.pixelsWritten;
    cost.scrolls = now.scrolls - from.scrolls;
    cost.heapInUse = lxsim::Heap().inUse;
    cost.heapPeak = lxsim::Heap().peak;
    return cost;
}

void KeyStats::CloseStretch()
{
    KeyCost cost = CostSince(stretchStart_);
    cost.pixelsChanged = ChangedPixels(screenAtStretchStart_, machine_.lcd);
    // Read before the line is formatted and written, so that work is not charged to the key.
    auto now = std::chrono::steady_clock::now();
    cost.hostMicroseconds =
        (uint64_t)std::chrono::duration_cast<std::chrono::microseconds>(now - stretchClock_)
            .count();
    // After the start-up, a stretch that read no key is the program blocked in a read the
    // run ended in: it has nothing to report. Should it have done something, it still gets
    // a line, so that the lines always add up to the total.
    bool write = key_ || pointer_ || !waited_ || !IsEmpty(cost);
    // A skipped stretch has no changed pixels, so only its host time is lost, and it stays out of
    // hostSum_ as well.
    if (write) {
        std::string line = FormatCost(cost, key_, waited_ ? "end" : "startup", pointer_);
        std::fprintf(out_, "%s\n", line.c_str());
        changedSum_ += cost.pixelsChanged;
        hostSum_ += cost.hostMicroseconds;
    }
    // The baselines move on even when no line was written, so the next stretch starts from the
    // present state.
    stretchStart_ = Take();
    screenAtStretchStart_ = machine_.lcd;
    key_.reset();
    pointer_.reset();
    stretchClock_ = std::chrono::steady_clock::now();
}

void KeyStats::OnWait()
{
    if (finished_)
        return;
    // Must come before waited_ is set: the first stretch would otherwise be labelled "end", or
    // dropped when empty.
    CloseStretch();
    waited_ = true;
}

void KeyStats::OnKey(uint16_t code)
{
    if (!finished_) {
        // A second key in the same stretch replaces the first and restarts the clock, while the
        // counters keep running from the stretch's start.
        key_ = code;
        stretchClock_ = std::chrono::steady_clock::now();
    }
}

void KeyStats::OnPointer()
{
    if (finished_ || key_)
        return; // a key read in the same stretch names it
    const lxsim::PointerEvent& event = machine_.mouse.lastEvent();
    const char* word =
        event.kind == lxsim::PointerEvent::Kind::Move ? "Move"
        : event.kind == lxsim::PointerEvent::Kind::Press
            ? (event.button == lxsim::PointerEvent::Right ? "RightPress" : "Press")
            : (event.button == lxsim::PointerEvent::Right ? "RightRelease" : "Release");
    // A right-button press at x 10, y 20 becomes "RightPress@10,20"; a Move ignores the button.
    pointer_ = std::string(word) + "@" + std::to_string(event.x) + "," + std::to_string(event.y);
    stretchClock_ = std::chrono::steady_clock::now();
}

bool KeyStats::Finish()
{
    if (finished_)
        return written_;
    // Hooks that still fire after this return early, so none of them writes to the closed file.
    finished_ = true;
    CloseStretch();
    KeyCost total = CostSince(runStart_);
    // A pixel changed back and forth counts once per stretch it changed in, as in the lines.
    total.pixelsChanged = changedSum_;
    // Summed from the lines, because the time from the start of the run would include the waits
    // for the user.
    total.hostMicroseconds = hostSum_;
    std::fprintf(out_, "%s\n", FormatCost(total, std::nullopt, "total").c_str());
    written_ = std::ferror(out_) == 0;
    // fclose flushes what is still buffered and can fail even when ferror saw nothing. It stands
    // first in the && so the file is closed after an earlier error too.
    written_ = std::fclose(out_) == 0 && written_;
    out_ = nullptr;
    if (!written_)
        std::fprintf(stderr, "%s: cannot write %s\n", programName_.c_str(), file_.c_str());
    return written_;
}

} // namespace host
