// The statistics runs: the child process through the tests' runner, a drive with an APPMGR.DAT
// built byte by byte, and a small parser for the flat JSON objects of the statistics file.
#include "tests/host/stats_run.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "appdata/apptable.h"
#include "tests/support/child_process.h"

namespace stats
{

namespace fs = std::filesystem;

namespace
{

// A JSON value as --stats writes them: numbers, strings and objects.
struct Json {
    Json(); // defined once Json is complete: clang's library checks the members' pairs then
    // Tells which of the fields below holds the value; the other two keep their defaults.
    enum Kind { Number, String, Object } kind = Number;
    uint64_t number = 0;
    std::string text;
    std::vector<std::pair<std::string, Json>> members;
};
Json::Json() = default;

// A recursive descent over one line: at_ only moves forward, and a method that returns false may
// leave its out argument half filled. The text is held by reference, so the caller's string must
// outlive the Reader.
class Reader
{
  public:
    explicit Reader(const std::string& text) : text_(text) {}

    // The first character after blanks picks the form. What is neither an object nor a string must
    // be unsigned decimal digits, so a minus sign, an array or true gives false. For 42, number
    // goes 0, 4, 42.
    bool Value(Json& out)
    {
        Blanks();
        if (Peek('{'))
            return Object(out);
        if (Peek('"')) {
            out.kind = Json::String;
            return String(out.text);
        }
        out.kind = Json::Number;
        size_t start = at_;
        while (at_ < text_.size() && std::isdigit((unsigned char)text_[at_]))
            out.number = out.number * 10 + (uint64_t)(text_[at_++] - '0');
        return at_ > start;
    }
    bool AtEnd()
    {
        Blanks();
        return at_ == text_.size();
    }

  private:
    void Blanks()
    {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    bool Peek(char c) { return at_ < text_.size() && text_[at_] == c; }
    // Leaves the character in place on a mismatch, so a caller can try another one next.
    bool Take(char c)
    {
        Blanks();
        if (!Peek(c))
            return false;
        ++at_;
        return true;
    }
    // Copies characters as they stand up to the next quote, with no escape decoding; text that
    // ends first gives false.
    bool String(std::string& out)
    {
        if (!Take('"'))
            return false;
        while (at_ < text_.size() && text_[at_] != '"')
            out += text_[at_++];
        return Take('"');
    }
    bool Object(Json& out)
    {
        out.kind = Json::Object;
        Take('{');
        if (Take('}'))
            return true;
        // A comma must be followed by another member, so a trailing one fails at String. Members
        // keep their order in the text, which ParseCostLine relies on when it looks at the first.
        do {
            std::string name;
            Json value;
            Blanks();
            if (!String(name) || !Take(':') || !Value(value))
                return false;
            out.members.emplace_back(std::move(name), std::move(value));
        } while (Take(','));
        return Take('}');
    }

    const std::string& text_;
    size_t at_ = 0;
};

// A repeated name keeps its last number. A false return may leave line partly filled;
// ParseCostLine then discards it.
bool ReadCounters(const Json& object, CostLine& line)
{
    for (const auto& [name, value] : object.members) {
        if (name == "calls_by_function" && value.kind == Json::Object) {
            for (const auto& [function, count] : value.members) {
                if (count.kind != Json::Number)
                    return false;
                line.byFunction[function] = count.number;
            }
        } else if (value.kind == Json::Number) {
            line.counters[name] = value.number;
        } else {
            return false;
        }
    }
    return true;
}

// Low byte first, over two bytes that must already exist: 300 (0x012C) is stored as 2C 01.
void PutWord(std::string& bytes, size_t offset, int16_t value)
{
    bytes[offset] = (char)(value & 0xFF);
    bytes[offset + 1] = (char)((value >> 8) & 0xFF);
}

} // namespace

std::optional<CostLine> ParseCostLine(const std::string& text)
{
    Reader reader(text);
    Json json;
    CostLine line;
    bool ok =
        reader.Value(json) && reader.AtEnd() && json.kind == Json::Object && !json.members.empty();
    // Two shapes pass: one member that is an object, whose name becomes the label, or a first
    // member "key" with a string. The emptiness test above keeps members[0] valid.
    if (ok && json.members.size() == 1 && json.members[0].second.kind == Json::Object) {
        line.name = json.members[0].first;
        ok = ReadCounters(json.members[0].second, line);
    } else if (ok && json.members[0].first == "key" &&
               json.members[0].second.kind == Json::String) {
        line.key = json.members[0].second.text;
        // ReadCounters refuses strings, so the label has to go first.
        json.members.erase(json.members.begin());
        ok = ReadCounters(json, line);
    } else {
        ok = false;
    }
    if (!ok) {
        ADD_FAILURE() << "not a statistics line: " << text;
        return std::nullopt;
    }
    return line;
}

std::vector<CostLine> StatsRun::Keys() const
{
    std::vector<CostLine> keys;
    for (const CostLine& line : lines)
        if (line.key)
            keys.push_back(line);
    return keys;
}

void StatsTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "glyfkeep-stats-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
    // Set only once the folder exists, so TearDown removes nothing after a failed mkdtemp.
    root = pattern;
    drive = root / "drive";
    fs::create_directories(drive / "_DAT");
}

void StatsTest::TearDown()
{
    std::error_code ec;
    if (!root.empty())
        fs::remove_all(root, ec);
}

void StatsTest::WriteApps(const std::vector<std::string>& names)
{
    std::string bytes(vor::APP_ICONS_OFFSET, '\0');
    PutWord(bytes, 2, (int16_t)names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        size_t slot = vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * i;
        // Application 20 gets icon 20, and application 21 starts again at 0.
        PutWord(bytes, slot, (int16_t)(i % 21)); // a reference r >= 0 names built-in icon r
        // Replaces as many bytes as it inserts, so later offsets hold: 5 for Alpha, the first 15
        // of a longer name.
        bytes.replace(slot + 10, std::min<size_t>(names[i].size(), 15), names[i], 0, 15);
    }
    std::ofstream(drive / "_DAT" / "APPMGR.DAT", std::ios::binary) << bytes;
}

StatsRun StatsTest::Run(const std::string& keys, std::optional<fs::path> file)
{
    StatsRun run;
    fs::path statsFile = file ? *file : root / "stats.jsonl";
    std::error_code ec;
    // Otherwise a child that writes no file would leave an earlier run's lines to be read as its
    // own.
    fs::remove(statsFile, ec);
    testsupport::ChildResult child = testsupport::RunProgram(
        std::string(GLYFKEEP_BINARY_DIR) + "/glyfkeep",
        {"--headless", "--drive-c", drive.string(), "--keys", keys, "--stats", statsFile.string()});
    run.status = child.status;

    std::ifstream in(statsFile);
    std::string text;
    // A line that does not parse fails the test and is left out; reading goes on with the next.
    while (std::getline(in, text))
        if (std::optional<CostLine> line = ParseCostLine(text))
            run.lines.push_back(*line);
    return run;
}

} // namespace stats
