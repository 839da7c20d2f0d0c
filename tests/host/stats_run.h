// Runs the glyfkeep binary headless with --stats on a drive made in the test, and reads the
// statistics file back: each JSON line parsed into its label and counters.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stats
{

// One line of the statistics file. A key's line has key set; the start-up and total lines
// have name set ("startup", "total") instead.
struct CostLine {
    std::optional<std::string> key;
    std::string name;
    std::map<std::string, uint64_t> counters;   // calls, pixels_written, ... heap_peak
    std::map<std::string, uint64_t> byFunction; // "05" -> calls
    uint64_t Calls(const std::string& function) const
    {
        auto it = byFunction.find(function);
        return it == byFunction.end() ? 0 : it->second;
    }
};

// Parses one line; a failure of the test and nullopt when it is not what --stats writes.
std::optional<CostLine> ParseCostLine(const std::string& line);

struct StatsRun {
    int status = -1; // exit status; -1 when the child did not exit normally
    std::vector<CostLine> lines;
    std::vector<CostLine> Keys() const; // the key lines alone, in order
};

// A temporary folder with a drive C: whose APPMGR.DAT the test writes; removed at TearDown.
class StatsTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Applications named as given, each with a built-in icon, and no icon records.
    void WriteApps(const std::vector<std::string>& names);
    // glyfkeep --drive-c <drive> --keys <keys> --stats <file>, headless, without a shell;
    // the file is root/stats.jsonl unless one is given.
    StatsRun Run(const std::string& keys, std::optional<std::filesystem::path> file = {});

    std::filesystem::path root, drive;
};

} // namespace stats
