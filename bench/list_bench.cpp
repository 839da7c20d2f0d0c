// Cost of one key in a shown list on the emulated palmtop: a Down inside the view (two
// rows repainted) and a Down that scrolls (one scroll, two rows), for short and long
// lists of own strings and of a text source. The cost must not grow with the lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialog/dialogproc.h"
#include "dialog/listview.h"
#include "lxsim/machine.h"
#include "platform/keys.h"
#include "platform/vor.h"
#include "bench/bench_palmtop.h"
#include "tests/support/recorder.h"

namespace
{

constexpr vor::KeyCode kDown = 0x5000, kUp = 0x4800;

char sourceLine[32];
const char* SourceText(int16_t line)
{
    std::snprintf(sourceLine, sizeof sourceLine, "Source line %05d", line);
    return sourceLine;
}

// A booted palmtop with a shown dialog holding one focused list of n lines (13 rows).
class ShownList
{
  public:
    ShownList(int lines, bool ownStrings) : machine_("list-bench")
    {
        item_ = vor::DialogItem{
            10,     5, 200, 158, 0, "&Lines", nullptr, vor::IhListView, sizeof(vor::ListViewState),
            nullptr};
        dialog_ = vor::Dialog{300, 170, 0, 0, 1, &item_, vor::DialogProc, nullptr, nullptr, -1};
        vor::DialogCreate(&dialog_);
        if (ownStrings) {
            char text[32];
            for (int i = 0; i < lines; i++) {
                std::snprintf(text, sizeof text, "Own line %05d", i);
                vor::ListInsert(&dialog_, 0, -1, text);
            }
        } else {
            vor::ListSetSource(&dialog_, 0, SourceText);
            vor::ListSetCount(&dialog_, 0, (int16_t)lines);
        }
        vor::DialogShow(&dialog_, 100, 20, nullptr);
    }
    ~ShownList() { vor::DialogClose(&dialog_); }

    int16_t Count() { return vor::ListCount(&dialog_, 0); }
    int16_t Selection() { return vor::ListSelection(&dialog_, 0); }
    void Select(int16_t line) { vor::ListSelect(&dialog_, 0, line); }
    // One key typed and one DialogRun pass over it.
    void Key(vor::KeyCode key)
    {
        machine_->keyboard.Store(key);
        vor::KeyCode read = 0;
        benchmark::DoNotOptimize(vor::DialogRun(&dialog_, &read));
    }
    // Service calls and scrolls of one key, counted once outside the timed loop.
    std::pair<double, double> CallsOf(vor::KeyCode key)
    {
        testsupport::CallRecorder recorder;
        Key(key);
        return {(double)recorder.calls().size(), (double)recorder.Count(0x12)};
    }

  private:
    BenchPalmtop machine_;
    vor::DialogItem item_;
    vor::Dialog dialog_;
};

// Down and Up in turn between rows 5 and 6: every key is a one-line move inside the view.
void BM_ListKeyInsideView(benchmark::State& state)
{
    ShownList list((int)state.range(0), state.range(1) != 0);
    list.Select((int16_t)(list.Count() / 2));
    list.Select((int16_t)(list.Count() / 2 - 7)); // middle of the list, row 5 of the view
    auto [calls, scrolls] = list.CallsOf(kDown);
    list.Key(kUp);
    bool down = true;
    for (auto _ : state) {
        list.Key(down ? kDown : kUp);
        down = !down;
    }
    state.counters["gfx_calls_per_key"] = calls;
    state.counters["scrolls_per_key"] = scrolls;
    state.SetItemsProcessed(state.iterations());
}

// Down with the selection on the bottom row: every key scrolls the view by one line.
void BM_ListKeyScrolling(benchmark::State& state)
{
    ShownList list((int)state.range(0), state.range(1) != 0);
    const int16_t bottomRow = 12;
    list.Select(bottomRow);
    auto [calls, scrolls] = list.CallsOf(kDown);
    int16_t last = (int16_t)(list.Count() - 1);
    for (auto _ : state) {
        if (list.Selection() == last) {
            state.PauseTiming();
            list.Select(0);
            list.Select(bottomRow);
            state.ResumeTiming();
        }
        list.Key(kDown);
    }
    state.counters["gfx_calls_per_key"] = calls;
    state.counters["scrolls_per_key"] = scrolls;
    state.SetItemsProcessed(state.iterations());
}

// Own strings are held in one array of pointers whose size the memory calls take as a
// 16-bit value: with 8-byte host pointers 8,150 lines is the largest list of own strings
// (8,150 x 8 = 65,200 bytes). The text source has no such bound: 10,000 and 30,000 lines.
void ListSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"lines", "own"});
    b->Args({100, 1})->Args({8150, 1})->Args({100, 0})->Args({10000, 0})->Args({30000, 0});
}

BENCHMARK(BM_ListKeyInsideView)->Apply(ListSizes);
BENCHMARK(BM_ListKeyScrolling)->Apply(ListSizes);

} // namespace

BENCHMARK_MAIN();
