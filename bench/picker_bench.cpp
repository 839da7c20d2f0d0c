// Cost of the picker's keys on the emulated palmtop with the sample drive: a Down inside
// the list's view, a Down that scrolls it, Home from the bottom, Tab to OK, the start-up to
// the first wait for a key, and a full redraw of the shown picker dialog to compare with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "picker/picker.h"
#include "dialog/listview.h"
#include "dialog/picture.h"
#include "lxsim/heap.h"
#include "lxsim/machine.h"
#include "platform/keys.h"
#include "platform/mem.h"
#include "platform/vor.h"
#include "tests/support/toolkit_reset.h"

namespace
{

namespace fs = std::filesystem;

constexpr uint16_t kDown = 0x5000, kHome = 0x4700, kEnd = 0x4F00, kTab = 0x0F09, kShiftTab = 0x0F00,
                   kEsc = 0x011B;
constexpr int16_t kListItem = 0;
constexpr int16_t kBottomRow = 12; // the picker's list shows 13 rows

// A copy of the sample drive for the whole benchmark run, so that nothing touches the
// original; removed at exit.
const fs::path& SampleDrive()
{
    static struct Copy {
        fs::path folder = fs::temp_directory_path() / "glyfkeep-picker-bench";
        Copy()
        {
            fs::remove_all(folder);
            fs::copy(GLYFKEEP_SAMPLE_DRIVE, folder, fs::copy_options::recursive);
        }
        ~Copy() { fs::remove_all(folder); }
    } copy;
    return copy.folder;
}

std::unique_ptr<lxsim::Machine> Boot()
{
    testsupport::ResetToolkitGlobals();
    lxsim::MachineConfig config;
    config.driveC = SampleDrive();
    return std::make_unique<lxsim::Machine>(config);
}

// What the service did over some keys.
struct Counts {
    uint64_t calls = 0, pixels = 0, scrolls = 0;
    // Adds what was done between two readings of the service's counters.
    void AddSpan(const Counts& before, const Counts& after)
    {
        calls += after.calls - before.calls;
        pixels += after.pixels - before.pixels;
        scrolls += after.scrolls - before.scrolls;
    }
};
Counts Read(const lxsim::GraphicsService& graphics)
{
    return {graphics.calls, graphics.pixelsWritten, graphics.scrolls};
}

// The picker shown by its own start-up stage with the queued Home handled, each key then
// handled by the program's own pass of its key loop, and the picker closed (cancelled) at
// the end.
class ShownPicker
{
  public:
    ShownPicker() : machine_(Boot())
    {
        picker::PickerOpen();
        Pass(); // the queued Home
    }
    ~ShownPicker() { picker::PickerClose(vor::DR_CANCEL, nullptr); }

    // One pass of the key loop over a key typed on the keyboard.
    void Key(uint16_t code)
    {
        machine_->keyboard.Store(code);
        Pass();
    }
    // The key, with what the service did for it added to the counts.
    void CountedKey(uint16_t code, Counts& sum)
    {
        Counts before = Read(machine_->graphics);
        Key(code);
        sum.AddSpan(before, Read(machine_->graphics));
    }
    int16_t Selection() const { return vor::ListSelection(&picker::PickerDialog, kListItem); }
    int16_t Count() const { return vor::ListCount(&picker::PickerDialog, kListItem); }
    lxsim::Machine& machine() { return *machine_; }

  private:
    void Pass() { benchmark::DoNotOptimize(picker::PickerPass(&preview_)); }

    const vor::Bitmap* preview_ = nullptr;
    std::unique_ptr<lxsim::Machine> machine_;
};

// The service's calls, pixels written and scrolls per timed step ("key", "redraw", ...).
void Report(benchmark::State& state, const Counts& sum, const std::string& per)
{
    double n = state.iterations() > 0 ? (double)state.iterations() : 1.0;
    state.counters["calls_per_" + per] = (double)sum.calls / n;
    state.counters["pixels_per_" + per] = (double)sum.pixels / n;
    state.counters["scrolls_per_" + per] = (double)sum.scrolls / n;
}

// Runs of one key, each timed and counted; where needsSetUp says the picker is not where the
// key is to be measured, setUp brings it there first, untimed.
template <typename Needs, typename SetUp>
void TimeKey(benchmark::State& state, ShownPicker& picker, uint16_t key, Needs needsSetUp,
             SetUp setUp)
{
    Counts sum;
    for (auto _ : state) {
        if (needsSetUp()) {
            state.PauseTiming();
            setUp();
            state.ResumeTiming();
        }
        picker.CountedKey(key, sum);
    }
    Report(state, sum, "key");
}

// Down from each of the rows above the bottom one: every timed key moves the selection
// inside the view. Home back to the top (not timed) once the bottom row is reached.
void BM_PickerDownInsideView(benchmark::State& state)
{
    ShownPicker picker;
    TimeKey(
        state, picker, kDown, [&] { return picker.Selection() == kBottomRow; },
        [&] { picker.Key(kHome); });
}
BENCHMARK(BM_PickerDownInsideView);

// Down with the selection on the bottom row: every timed key scrolls the view by a line.
// The sample's 15 applications allow two such keys; then back to the bottom row untimed.
void BM_PickerDownScrolling(benchmark::State& state)
{
    ShownPicker picker;
    int16_t last = (int16_t)(picker.Count() - 1);
    auto toBottomRow = [&] {
        picker.Key(kHome);
        while (picker.Selection() < kBottomRow)
            picker.Key(kDown);
    };
    toBottomRow();
    TimeKey(
        state, picker, kDown, [&] { return picker.Selection() == last; }, toBottomRow);
}
BENCHMARK(BM_PickerDownScrolling);

// Home with the last line selected and the view scrolled to the end: the view jumps back
// to the top, and the whole list is repainted.
void BM_PickerHomeFromBottom(benchmark::State& state)
{
    ShownPicker picker;
    TimeKey(
        state, picker, kHome, [] { return true; }, [&] { picker.Key(kEnd); });
}
BENCHMARK(BM_PickerHomeFromBottom);

// Tab from the list to the OK button (the list loses its focus, OK gains it); Shift-Tab
// back to the list is not timed.
void BM_PickerTabToOk(benchmark::State& state)
{
    ShownPicker picker;
    Counts sum;
    for (auto _ : state) {
        picker.CountedKey(kTab, sum);
        state.PauseTiming();
        picker.Key(kShiftTab);
        state.ResumeTiming();
    }
    Report(state, sum, "key");
}
BENCHMARK(BM_PickerTabToOk);

// The whole picker dialog drawn again: DialogShow on the shown dialog draws every item.
void BM_PickerFullRedraw(benchmark::State& state)
{
    ShownPicker picker;
    Counts sum;
    for (auto _ : state) {
        Counts before = Read(picker.machine().graphics);
        vor::DialogShow(&picker::PickerDialog, 175, 11, "Select icon to save");
        sum.AddSpan(before, Read(picker.machine().graphics));
    }
    Report(state, sum, "redraw");
}
BENCHMARK(BM_PickerFullRedraw);

// The program itself from its entry to its first wait for a key (graphics mode, the table
// loaded, the dialog shown, the queued Home handled); the Esc that ends each run and the
// shut-down are not timed.
void BM_PickerStartUp(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Counts sum;
    size_t peak = 0;
    for (auto _ : state) {
        std::unique_ptr<lxsim::Machine> machine = Boot();
        Clock::time_point start, firstWait;
        Counts atWait;
        bool waited = false;
        machine->keyboard.onWait = [&] {
            if (waited)
                return;
            firstWait = Clock::now();
            atWait = Read(machine->graphics);
            waited = true;
        };
        machine->keyboard.Script({kEsc});
        start = Clock::now();
        int status = picker::PickerMain();
        if (status != 0 || !waited) {
            state.SkipWithError("the picker did not reach its first wait and end normally");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(firstWait - start).count());
        sum.AddSpan(Counts{}, atWait); // a fresh machine counts from zero
        peak = lxsim::Heap().peak;
    }
    Report(state, sum, "startup");
    state.counters["heap_peak_of_run"] = (double)peak;
}
BENCHMARK(BM_PickerStartUp)->UseManualTime();

} // namespace
