// The launcher's --stats file on real picker runs: a line per key read from the keyboard,
// lines that add up to the total on every way a run ends, and the cost of a Down inside the
// list's view and of one that scrolls it, down to the pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "lxsim/fonts.h"
#include "tests/host/stats_run.h"

namespace stats
{
namespace
{

// The picker's list is 188 pixels wide; a row fills it inside the frame, 186 pixels, and is
// one line of the 10 x 11 font high. Its view holds 13 rows. The preview box is 80 x 50 and
// every application of these drives has a 44 x 32 built-in icon.
constexpr uint64_t kRowPixels = 186 * 11;
constexpr uint64_t kPreviewPixels = 80 * 50 + 44 * 32;
constexpr int kViewRows = 13;

std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("Application " + std::to_string(i));
    return names;
}

// Glyph pixels of a list line as the picker formats it (" %-15.15s"): the row's text is
// drawn by exclusive or, which stores only the glyphs' set pixels.
uint64_t GlyphPixels(const std::string& name)
{
    char line[17];
    std::snprintf(line, sizeof line, " %-15.15s", name.c_str());
    const lxsim::RomFont* font = lxsim::FindRomFont(0x0A0B);
    uint64_t pixels = 0;
    for (const char* p = line; *p; ++p)
        for (int y = 0; y < font->height; ++y)
            for (int x = 0; x < font->width; ++x)
                pixels += font->Pixel((uint8_t)*p, x, y);
    return pixels;
}

// What a one-line move must write: the two rows it concerns (filled, then their text) and
// the preview (cleared, then the icon).
uint64_t TwoRowsAndPreview(const std::string& a, const std::string& b)
{
    return 2 * kRowPixels + GlyphPixels(a) + GlyphPixels(b) + kPreviewPixels;
}

void ExpectLinesAddUpToTotal(const StatsRun& run)
{
    ASSERT_GE(run.lines.size(), 2u);
    const CostLine& total = run.lines.back();
    ASSERT_EQ(total.name, "total");
    std::map<std::string, uint64_t> sums, functionSums;
    uint64_t peak = 0;
    for (size_t i = 0; i + 1 < run.lines.size(); ++i) {
        const CostLine& line = run.lines[i];
        for (const char* counter : {"calls", "pixels_written", "scrolls", "host_us"})
            sums[counter] += line.counters.at(counter);
        for (const auto& [function, calls] : line.byFunction)
            functionSums[function] += calls;
        peak = std::max(peak, line.counters.at("heap_peak"));
    }
    for (const char* counter : {"calls", "pixels_written", "scrolls", "host_us"})
        EXPECT_EQ(total.counters.at(counter), sums[counter]) << counter;
    EXPECT_GT(total.counters.at("host_us"), 0u) << "the host's time is measured";
    EXPECT_EQ(total.byFunction, functionSums);
    EXPECT_EQ(total.counters.at("heap_peak"), peak);
    EXPECT_EQ(total.counters.at("heap_in_use"),
              run.lines[run.lines.size() - 2].counters.at("heap_in_use"));
}

class KeyStats : public StatsTest
{
};

struct Ending {
    const char* what;
    const char* keys;
    int status;
    std::vector<std::string> keysRead; // the keys the keyboard service delivered
};

// Each way a run ends writes the lines and the total. Esc moves the focus to Cancel and
// presses it through a queued Enter, which the keyboard never sees: one line only.
const Ending kEndings[] = {
    {"the script runs out in the message box",
     "Down Down Tab Enter",
     3,
     {"5000", "5000", "0F09", "1C0D"}},
    {"Esc cancels", "Esc", 0, {"011B"}},
    {"saved and confirmed", "Enter Enter", 0, {"1C0D", "1C0D"}},
};

TEST_F(KeyStats, OneLinePerKeyReadAddingUpToTheTotal)
{
    WriteApps(Names(20));
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.what);
        StatsRun run = Run(ending.keys);
        EXPECT_EQ(run.status, ending.status);
        ASSERT_EQ(run.lines.size(), ending.keysRead.size() + 2);
        EXPECT_EQ(run.lines.front().name, "startup");
        EXPECT_GT(run.lines.front().counters.at("calls"), 0u);
        std::vector<std::string> keys;
        for (const CostLine& line : run.Keys())
            keys.push_back(*line.key);
        EXPECT_EQ(keys, ending.keysRead);
        ExpectLinesAddUpToTotal(run);
    }
}

TEST_F(KeyStats, FatalErrorStillEndsTheFileWithTheTotal)
{
    // No APPMGR.DAT on the drive: the program stops before it reads a key.
    StatsRun run = Run("Down");
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0].name, "startup");
    EXPECT_GT(run.lines[0].counters.at("calls"), 0u);
    ExpectLinesAddUpToTotal(run);
}

TEST_F(KeyStats, FileThatCannotBeWrittenStopsBeforeTheRun)
{
    WriteApps(Names(3));
    StatsRun run = Run("Enter Enter", root / "no-such-folder" / "stats.jsonl");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.lines.empty());
    bool saved = false;
    for (const auto& entry : std::filesystem::directory_iterator(drive / "_DAT"))
        saved = saved || entry.path().filename() != "APPMGR.DAT";
    EXPECT_FALSE(saved) << "the picker ran and saved an icon";
}

TEST_F(KeyStats, HeapIsAllGivenBackAtANormalEnd)
{
    WriteApps(Names(20));
    StatsRun run = Run("Enter Enter");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.Keys().size(), 2u);
    EXPECT_GT(run.lines.back().counters.at("heap_peak"), 0u);
    EXPECT_EQ(run.Keys().back().counters.at("heap_in_use"), 0u);
}

TEST_F(KeyStats, DownInsideTheViewWritesItsTwoRowsAndThePreviewOnly)
{
    std::vector<std::string> names = Names(30);
    WriteApps(names);
    StatsRun run = Run("Down Down Down");
    std::vector<CostLine> keys = run.Keys();
    ASSERT_EQ(keys.size(), 3u);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("Down from line " + std::to_string(i));
        const CostLine& down = keys[i];
        // Any label, frame or other row would add its pixels to the exact sum.
        EXPECT_EQ(down.counters.at("pixels_written"), TwoRowsAndPreview(names[i], names[i + 1]));
        EXPECT_EQ(down.Calls("12"), 0u);
        EXPECT_EQ(down.counters.at("scrolls"), 0u);
        EXPECT_GT(down.counters.at("pixels_changed"), 0u);
        EXPECT_LE(down.counters.at("pixels_changed"), down.counters.at("pixels_written"));
    }
}

TEST_F(KeyStats, DownOnTheBottomRowScrollsTheViewOnceAndDrawsTwoRows)
{
    std::vector<std::string> names = Names(30);
    WriteApps(names);
    std::string keys;
    for (int i = 0; i < kViewRows + 1; ++i)
        keys += "Down ";
    StatsRun run = Run(keys);
    std::vector<CostLine> downs = run.Keys();
    ASSERT_EQ(downs.size(), (size_t)kViewRows + 1);
    for (int i = 0; i < kViewRows - 1; ++i)
        EXPECT_EQ(downs[i].counters.at("scrolls"), 0u) << "Down from line " << i;

    // Line 12 on the bottom row to line 13: the rows above the bottom one move up by a
    // line in one scroll, then the last two rows (lines 12 and 13) are drawn.
    const CostLine& scroll = downs[kViewRows - 1];
    EXPECT_EQ(scroll.Calls("12"), 1u);
    EXPECT_EQ(scroll.counters.at("scrolls"), 1u);
    uint64_t band = (kViewRows - 1) * kRowPixels;
    EXPECT_EQ(scroll.counters.at("pixels_written"), band + TwoRowsAndPreview(names[12], names[13]));
    // The next Down scrolls again, the same way.
    EXPECT_EQ(downs[kViewRows].Calls("12"), 1u);
    EXPECT_EQ(downs[kViewRows].counters.at("pixels_written"),
              band + TwoRowsAndPreview(names[13], names[14]));
}

TEST_F(KeyStats, DownCostsTheSameCallsInAShortAndAFullList)
{
    std::map<std::string, uint64_t> shortList;
    for (int apps : {3, 38}) {
        SCOPED_TRACE(std::to_string(apps) + " applications");
        WriteApps(Names(apps));
        StatsRun run = Run("Down");
        std::vector<CostLine> keys = run.Keys();
        ASSERT_EQ(keys.size(), 1u);
        const CostLine& down = keys[0];
        if (apps == 3)
            shortList = down.byFunction;
        else
            EXPECT_EQ(down.byFunction, shortList);
    }
}

} // namespace
} // namespace stats
