// Cost of the emulated graphics service's primitives, called directly with their registers:
// solid and patterned boxes, lines, text in both ROM fonts, image put and get, and scrolls,
// at the sizes the picker uses them (a list row, the icon, the window background).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "lxsim/machine.h"
#include "platform/vor.h"
#include "bench/bench_palmtop.h"

namespace
{

// A booted palmtop in graphics mode whose service is called directly, without the toolkit's
// drawing state around the calls.
class Service
{
  public:
    Service() : machine_("gfx-bench")
    {
        // Half the screen inked, so that rules and scrolls meet both pixel values.
        for (int y = 0; y < lxsim::Lcd::kHeight; y += 2)
            for (int x = 0; x < lxsim::Lcd::kWidth; ++x)
                machine_->lcd.Set(x, y, true);
    }

    vor::Regs Call(uint8_t ah, uint8_t al = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t si = 0,
                   uint16_t di = 0, uint16_t bp = 0, void* esdi = nullptr)
    {
        vor::Regs regs{};
        regs.ax = vor::RegsAx(ah, al);
        regs.cx = cx, regs.dx = dx, regs.si = si, regs.di = di, regs.bp = bp;
        regs.esdi = esdi;
        machine_->graphics.Call(regs);
        return regs;
    }
    void MoveTo(int x, int y) { Call(0x08, 0, (uint16_t)x, (uint16_t)y); }
    void SelectFont(uint16_t font)
    {
        vor::Regs found = Call(0x10, 0, font);
        Call(0x11, 0, 0, 0, 0, found.ax);
    }
    uint64_t PixelsWritten() const { return machine_->graphics.pixelsWritten; }

  private:
    BenchPalmtop machine_;
};

// Runs one call per iteration and reports the pixels it stored.
template <typename Draw> void Measure(benchmark::State& state, Service& service, Draw draw)
{
    uint64_t before = service.PixelsWritten();
    for (auto _ : state)
        draw();
    uint64_t pixels = service.PixelsWritten() - before;
    state.counters["pixels_per_call"] =
        benchmark::Counter((double)pixels, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed((int64_t)pixels); // items per second: pixels per second
}

// Rectangles: a 16 x 16 block, a list row (186 x 11), the whole screen.
void BoxSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"w", "h"})->Args({16, 16})->Args({186, 11})->Args({640, 200});
}

void BM_GfxSolidBox(benchmark::State& state)
{
    Service service;
    int w = (int)state.range(0), h = (int)state.range(1);
    Measure(state, service, [&] {
        service.MoveTo(0, 0);
        service.Call(0x05, 1, (uint16_t)(w - 1), (uint16_t)(h - 1));
    });
}
BENCHMARK(BM_GfxSolidBox)->Apply(BoxSizes);

void BM_GfxPatternBox(benchmark::State& state)
{
    Service service;
    uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    service.Call(0x01, 0, 0, 0, 0, 0, 0, pattern);
    int w = (int)state.range(0), h = (int)state.range(1);
    Measure(state, service, [&] {
        service.MoveTo(0, 0);
        service.Call(0x05, 2, (uint16_t)(w - 1), (uint16_t)(h - 1));
    });
}
BENCHMARK(BM_GfxPatternBox)->Apply(BoxSizes);

// A horizontal line across the screen, a vertical one down it, and the diagonal.
void BM_GfxLine(benchmark::State& state)
{
    Service service;
    int x2 = (int)state.range(0), y2 = (int)state.range(1);
    Measure(state, service, [&] {
        service.MoveTo(0, 0);
        service.Call(0x06, 0, (uint16_t)x2, (uint16_t)y2);
    });
}
BENCHMARK(BM_GfxLine)->ArgNames({"x2", "y2"})->Args({639, 0})->Args({0, 199})->Args({639, 199});

// A list line (16 characters) in the 10 x 11 and the 8 x 8 font, drawn by exclusive or as
// the list draws its rows.
void BM_GfxText(benchmark::State& state, uint16_t font)
{
    Service service;
    service.SelectFont(font);
    service.Call(0x0A, 3);
    static char line[] = " Appointments   ";
    Measure(state, service, [&] { service.Call(0x0F, 0, 10, 20, 0, 0, 0, line); });
}
BENCHMARK_CAPTURE(BM_GfxText, font_0A0B, 0x0A0B);
BENCHMARK_CAPTURE(BM_GfxText, font_0808, 0x0808);

// A bitmap of w x h pixels: its header words, then rows of alternating bytes.
std::vector<uint8_t> MakeBitmap(int w, int h)
{
    int rowBytes = (w + 7) / 8;
    std::vector<uint8_t> bitmap(8 + (size_t)rowBytes * h);
    uint8_t header[8] = {1, 0, 1, 0, (uint8_t)(w & 0xFF), (uint8_t)(w >> 8), (uint8_t)h, 0};
    std::copy(header, header + 8, bitmap.begin());
    for (size_t i = 8; i < bitmap.size(); ++i)
        bitmap[i] = (uint8_t)(i % 3 == 0 ? 0xF0 : 0x3C);
    return bitmap;
}

// The icon (44 x 32) and a block of the window background's size (300 x 182, 6,924 bytes).
void ImageSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"w", "h"})->Args({44, 32})->Args({300, 182});
}

void BM_GfxPutImage(benchmark::State& state)
{
    Service service;
    std::vector<uint8_t> bitmap = MakeBitmap((int)state.range(0), (int)state.range(1));
    Measure(state, service, [&] { service.Call(0x0E, 0, 100, 10, 0, 0, 0, bitmap.data()); });
}
BENCHMARK(BM_GfxPutImage)->Apply(ImageSizes);

void BM_GfxGetImage(benchmark::State& state)
{
    Service service;
    int w = (int)state.range(0), h = (int)state.range(1);
    std::vector<uint8_t> buffer = MakeBitmap(w, h);
    for (auto _ : state) {
        service.Call(0x0D, 0, 100, 10, (uint16_t)(100 + w - 1), 0, (uint16_t)(10 + h - 1),
                     buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["pixels_read_per_call"] = (double)w * h;
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_GfxGetImage)->Apply(ImageSizes);

// The list's band (12 rows of 186 x 11, moved by one row) and the whole screen by a pixel.
void BM_GfxScroll(benchmark::State& state)
{
    Service service;
    int x = (int)state.range(0), y = (int)state.range(1);
    int w = (int)state.range(2), h = (int)state.range(3), distance = (int)state.range(4);
    Measure(state, service, [&] {
        service.MoveTo(x, y);
        service.Call(0x12, 2, (uint16_t)(x + w - 1), (uint16_t)(y + h - 1), 0, (uint16_t)distance);
    });
}
BENCHMARK(BM_GfxScroll)
    ->ArgNames({"x", "y", "w", "h", "by"})
    ->Args({180, 41, 186, 132, 11})
    ->Args({0, 0, 640, 200, 1});

} // namespace
