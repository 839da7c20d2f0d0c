// glyfkeep pack's manifest and glyfkeep unpack: a manifest that cannot be read whole is
// refused and leaves the output as it was, each field of a line lands in its slot's bytes,
// each misread line is named by line and column, and unpack then pack gives an APPMGR.DAT
// back byte for byte (the sample drive, one of real icon records, hostile ones).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>
#include <string>

using namespace std::string_literals;

#include "appdata/apptable.h"
#include "tests/support/launcher_process.h"

namespace
{

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

class Manifest : public e2e::LauncherTest
{
  protected:
    fs::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(root / name, std::ios::binary) << text;
        return root / name;
    }
    // pack of the manifest into OUT.DAT, replacing what is there.
    e2e::RunResult Pack(const fs::path& manifest)
    {
        return Run({"pack", manifest.string(), "-o", out.string(), "--force"});
    }
    // The bytes that unpack then pack give for an APPMGR.DAT of these bytes.
    std::string RoundTrip(const std::string& bytes)
    {
        fs::remove_all(root / "unpacked");
        fs::path in = Write("IN.DAT", bytes);
        e2e::RunResult unpack = Run({"unpack", in.string(), "-o", (root / "unpacked").string()});
        EXPECT_EQ(unpack.status, 0) << unpack.stdErr;
        e2e::RunResult pack = Pack(root / "unpacked" / "apps.manifest");
        EXPECT_EQ(pack.status, 0) << pack.stdErr;
        return ReadFileBytes(out);
    }
    // pack of a manifest of this text ends with status 1, says so, and writes no OUT.DAT.
    void ExpectRefused(const std::string& text, const std::string& says)
    {
        SCOPED_TRACE(text);
        fs::remove(out);
        e2e::RunResult run = Pack(Write("m", text));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.stdErr.find(says), std::string::npos) << run.stdErr;
        EXPECT_FALSE(fs::exists(out));
    }
    std::string Slot0(size_t offset, size_t length) const
    {
        return ReadFileBytes(out).substr(vor::APP_SLOTS_OFFSET + offset, length);
    }

    fs::path out; // root/OUT.DAT
    void SetUp() override
    {
        LauncherTest::SetUp();
        out = root / "OUT.DAT";
    }
};

TEST_F(Manifest, OneThatCannotBeReadWholeIsRefusedAndTheOutputKept)
{
    fs::create_directory(root / "folder");
    fs::path huge = Write("huge.m", "");
    fs::resize_file(huge, (16 << 20) + 1);
    const struct {
        fs::path manifest;
        std::string says;
    } cases[] = {
        {root / "folder", "folder: it is a folder"},
        {"/dev/zero", "/dev/zero: it is not a regular file"},
        {huge, "huge.m: it is larger than 16 MiB"},
        {Write("long.m", "# " + std::string(4095, 'x') + "\n"), "long.m:1: the line is longer"},
        {Write("nul.m", "A | | 1\nBe\0n | | 2\n"s), "nul.m:2:3: a NUL byte"},
        {root / "missing.m", "missing.m: there is no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest.string());
        Write("OUT.DAT", "mine");
        e2e::RunResult run = Pack(c.manifest);
        EXPECT_EQ(run.status, 1) << run.stdOut;
        EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << run.stdErr;
        EXPECT_EQ(ReadFileBytes(out), "mine");
    }
    // The longest line taken is 4096 bytes.
    ASSERT_EQ(Pack(Write("edge.m", "# " + std::string(4094, 'x') + "\nA | | 1\n")).status, 0);
}

TEST_F(Manifest, OneFromAPipeOrTheStandardInputIsReadToItsEnd)
{
    // A named FIFO whose writer opens it only later: an early read would see an empty file.
    ASSERT_EQ(mkfifo((root / "late.m").c_str(), 0600), 0);
    const std::string pack = "\"$GLYFKEEP\" pack --quiet --force -o " + out.string() + " ";
    const std::string lines = "printf 'A | | 1\\nB | | 2\\n'";
    for (const std::string& command : {
             pack + "<(" + lines + ")",
             lines + " | " + pack + "-",
             "(sleep 0.3; " + lines + " > " + (root / "late.m").string() + ") & " + pack +
                 (root / "late.m").string(),
         }) {
        SCOPED_TRACE(command);
        fs::remove(out);
        testsupport::ChildResult run = testsupport::RunProgram(
            "/bin/bash", {"-c", command}, {{"GLYFKEEP", GLYFKEEP_BINARY_DIR "/glyfkeep"}}, 20);
        ASSERT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(ReadFileBytes(out).substr(vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE + 10, 2),
                  "B\0"s);
    }
}

TEST_F(Manifest, EachFieldLandsInItsSlotAsCodePage437)
{
    const struct {
        std::string line;
        size_t offset; // in slot 0
        std::string bytes;
    } cases[] = {
        {"Caf\xC3\xA9 \xC2\xBD | | 2", 10, "Caf\x82 \xAB\0"s},
        {"\xEF\xBB\xBFMemo | | 2", 10, "Memo\0"s}, // the byte-order mark is no part of it
        {"\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82 | | 2", 10, "\x01\x1B\x7F\0"s},
        {"   Two  Blanks   | | 2", 10, "Two  Blanks\0"s},
        {"\"  Two  Blanks \" | | 2", 10, "  Two  Blanks \0"s},
        {"\"a|\"\"b\"\" \"|  | 2", 10, "a|\"b\" \0"s},
        {"\"\" | | 2", 10, "\0\0"s},
        {"Fifteen chars!! | C:\\BIN\\A.EXE | 2 | -x", 10, "Fifteen chars!!C:\\BIN\\A.EXE\0"s},
        {"A | | 2 | -x", 89, "-x\0"s},
        {"A | | 4 | | word2=7 word4=-1 word6=0x10 alt=-2", 0,
         "\x04\0\x07\0\xFF\xFF\x10\0\xFE\xFF"s},
        {"A | | 4", 8, "\x04\0"s}, // the alternate reference is the icon's by default
        {"A | | - | | icon=36", 0, "\x24\0\0\0\0\0\0\0\x24\0"s},
        {"A | | 20", 0, "\x14\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        e2e::RunResult run = Pack(Write("apps.m", c.line + "\n"));
        ASSERT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(Slot0(c.offset, c.bytes.size()), c.bytes);
    }
}

TEST_F(Manifest, AMisreadLineIsNamedByLineAndColumnAndNothingWritten)
{
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"A | | 21\n", "m:1:7: there is no built-in icon 21"},
        {"A | | -1\n", "m:1:7: there is no built-in icon -1"},
        {"A | | -\n", "m:1:7: '-' as the icon needs icon=N"},
        {"A | | 2 | | icon=3\n", "m:1:7: with icon=N among the words the icon is '-'"},
        {"A | | 2 | | color=3\n", "m:1:13: 'color' is none of the words"},
        {"A | | 2 | | word2=x\n", "m:1:13: 'word2' needs =N"},
        {"A | | 2 | | | x\n", "m:1: a line is NAME | PROGRAM | ICON [| ARGUMENTS [| WORDS]]"},
        {"# ok\nCaf\xE2\x82\xAC | | 2\n", "m:2:4: the character \xE2\x82\xAC (U+20AC), which"},
        {"A\xFF | | 2\n", "m:1:2: a byte that is not UTF-8 (FFh)"},
        {"A\xC0\xAF | | 2\n", "m:1:2: a byte that is not UTF-8"}, // an overlong '/'
        {" | | 2\n", "m:1:2: the name is empty"},
        {"\"open | | 2\n", "m:1:1: this quote is not closed"},
        {"\"Memo\" x | | 2\n", "m:1:8: text after the closing quote"},
        {"head x\n", "m:1:6: 'head' needs a 16-bit number"},
        {"bytes 9000 00\n", "line 1: 1 byte at offset 9000 runs past the file's 4374 bytes"},
        {"record missing.icn\n", "missing.icn: there is no such file"},
        {"Memo\n", "m:1: a line is NAME | PROGRAM | ICON [| ARGUMENTS [| WORDS]], or a head"},
    };
    for (const auto& c : cases)
        ExpectRefused(c.text, c.says);
}

TEST_F(Manifest, TheSampleDrivesOlderManifestStillMakesItsFile)
{
    ASSERT_EQ(Pack(GLYFKEEP_SOURCE_DIR "/sample/apps.manifest").status, 0);
    EXPECT_EQ(ReadFileBytes(out),
              ReadFileBytes(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT"));
}

TEST_F(Manifest, UnpackThenPackGivesTheSampleDrivesBytes)
{
    std::string sample = ReadFileBytes(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT");
    EXPECT_EQ(RoundTrip(sample), sample);
    std::string manifest = ReadFileBytes(root / "unpacked" / "apps.manifest");
    // Readable as the sample's own manifest: names, programs, built-in numbers, icon files.
    EXPECT_NE(manifest.find("\n&Tide Table | C:\\BIN\\TIDES.EXE | icons/12-Tide_Table.icn | "
                            "-harbour\n"),
              std::string::npos)
        << manifest;
    EXPECT_EQ(manifest.find("\nbytes "), std::string::npos) << "every byte is in a field";
}

TEST_F(Manifest, UnpackThenPackGivesBackFilesOfRealIconRecords)
{
    std::vector<std::string> records;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GLYFKEEP_REALDATA_DIR "/icons", ec))
        if (entry.path().extension() == ".icn" && records.size() < 22)
            records.push_back(ReadFileBytes(entry.path()));
    if (records.empty())
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    // Records as found (padding bits, two that are no pictures at all), shared by several
    // slots, one named only by an alternate reference, words in every slot.
    std::string bytes(vor::APP_ICONS_OFFSET, '\0');
    bytes[0] = 0x34;
    bytes[2] = 38;
    for (int slot = 0; slot < 38; ++slot) {
        char* at = &bytes[vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * slot];
        int16_t ref = (int16_t)(-1 - slot % (int)records.size());
        at[0] = (char)(ref & 0xFF), at[1] = (char)(ref >> 8);
        at[2] = (char)slot, at[4] = (char)(slot * 3), at[6] = (char)0x80;
        at[8] = slot == 5 ? (char)(-1 - ((int)records.size() - 1)) : at[0];
        at[9] = slot == 5 ? (char)0xFF : at[1];
        std::snprintf(at + 10, 16, "Real %d", slot);
        std::snprintf(at + 25, 65, "C:\\REAL\\R%d.EXE", slot);
    }
    for (const std::string& record : records)
        bytes += record;
    EXPECT_EQ(RoundTrip(bytes), bytes);
}

TEST_F(Manifest, UnpackThenPackGivesBackHostileFiles)
{
    // Random bytes in every field and between them: names with control bytes and no
    // terminator, texts with bytes after theirs, references to records that are missing,
    // counts below zero and above 38, slots in use past the count.
    std::mt19937 random(95);
    const int16_t counts[] = {0, 1, 15, 38, 39, -3, 1000};
    const int records[] = {0, 1, 7, 22};
    int patched = 0;
    for (int16_t count : counts)
        for (int k : records) {
            SCOPED_TRACE("count " + std::to_string(count) + ", records " + std::to_string(k));
            std::string bytes(vor::APP_ICONS_OFFSET + vor::ICON_SIZE * k, '\0');
            for (char& byte : bytes)
                byte = (char)random();
            bytes[2] = (char)(count & 0xFF), bytes[3] = (char)(count >> 8);
            for (int slot = 0; slot < 38 && k; slot += 3) { // some of them name records
                char* at = &bytes[vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * slot];
                at[0] = (char)(-1 - slot % k), at[1] = (char)0xFF;
            }
            EXPECT_EQ(RoundTrip(bytes), bytes);
            patched += ReadFileBytes(root / "unpacked" / "apps.manifest").find("\nbytes ") !=
                       std::string::npos;
        }
    EXPECT_GT(patched, 0) << "what no field holds went through 'bytes' lines";
}

TEST_F(Manifest, UnpackReplacesNothingWithoutForceAndRefusesAShortFile)
{
    fs::path sample = GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT";
    fs::create_directories(root / "u");
    Write("u/apps.manifest", "mine");
    e2e::RunResult refused = Run({"unpack", sample.string(), "-o", (root / "u").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.stdErr.find("--force"), std::string::npos) << refused.stdErr;
    EXPECT_EQ(ReadFileBytes(root / "u" / "apps.manifest"), "mine");
    EXPECT_FALSE(fs::exists(root / "u" / "icons")) << "a refusal leaves no folder behind";
    EXPECT_EQ(Run({"unpack", sample.string(), "-o", (root / "u").string(), "--force"}).status, 0);
    EXPECT_NE(ReadFileBytes(root / "u" / "apps.manifest"), "mine");

    // The picker takes a file of 4174 bytes (slots cut short); unpack cannot give it back.
    fs::path shortFile = Write("SHORT.DAT", std::string(4174, '\0'));
    e2e::RunResult cut = Run({"unpack", shortFile.string(), "-o", (root / "s").string()});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.stdErr.find("its length is 4174 bytes"), std::string::npos) << cut.stdErr;
    EXPECT_FALSE(fs::exists(root / "s" / "apps.manifest"));
}

// An APPMGR.DAT of these slots (count word, then each slot's fields) and icon records.
struct SlotBytes {
    int16_t ref, alt;
    std::string name, program;
};
std::string AppmgrBytes(int16_t count, const std::vector<SlotBytes>& slots, int records)
{
    std::string bytes(4374 + 200 * (size_t)records, '\0');
    auto word = [&](size_t at, int16_t value) {
        bytes[at] = (char)(value & 0xFF);
        bytes[at + 1] = (char)((value >> 8) & 0xFF);
    };
    word(2, count);
    for (size_t i = 0; i < slots.size(); ++i) {
        size_t at = 4 + 115 * i;
        word(at, slots[i].ref);
        word(at + 8, slots[i].alt);
        bytes.replace(at + 10, slots[i].name.size(), slots[i].name);
        bytes.replace(at + 25, slots[i].program.size(), slots[i].program);
    }
    for (int r = 0; r < records; ++r) {
        size_t at = 4374 + 200 * (size_t)r;
        bytes.replace(at, 8, "\1\0\1\0\x2c\0\x20\0"s);
        for (int b = 8; b < 200; ++b)
            bytes[at + (size_t)b] = (char)(b % 6 == 1 ? 0 : (b * 5 + r * 77) & 0xF0);
    }
    return bytes;
}

// The lines unpack writes are the ones a user reads and edits: each field where its line
// says, a 15-character name whole, an alternate reference and a reference one past the last
// record as words of their slot's line, an unused record under a name of its own; and pack
// gives the bytes back from them.
TEST_F(Manifest, UnpacksLinesSayWhatTheFileHolds)
{
    const std::string bytes = AppmgrBytes(
        3, {{-1, -1, "Fifteen chars!!", "C:\\BIN\\A.EXE"}, {2, 5, "Alt", ""}, {-3, -3, "Past", ""}},
        2);
    fs::path in = Write("IN.DAT", bytes);
    e2e::RunResult unpack = Run({"unpack", in.string(), "-o", (root / "u").string()});
    ASSERT_EQ(unpack.status, 0) << unpack.stdErr;
    EXPECT_EQ(unpack.stdErr, "glyfkeep unpack: wrote " + (root / "u" / "apps.manifest").string() +
                                 " (3 applications, 2 icon files)\n");
    EXPECT_EQ(ReadFileBytes(root / "u" / "apps.manifest"),
              "# glyfkeep unpack of " + in.string() +
                  "\n"
                  "# glyfkeep pack of this manifest gives its bytes again.\n"
                  "record icons/00-Fifteen_chars.icn\n"
                  "record icons/record-01.icn\n"
                  "# NAME | PROGRAM | ICON | ARGUMENTS | WORDS\n"
                  "Fifteen chars!! | C:\\BIN\\A.EXE | icons/00-Fifteen_chars.icn\n"
                  "Alt |  | 2 |  | alt=5\n"
                  "Past |  | - |  | icon=-3\n");
    EXPECT_EQ(ReadFileBytes(root / "u" / "icons" / "record-01.icn"), bytes.substr(4374 + 200, 200));
    EXPECT_EQ(Pack(root / "u" / "apps.manifest").status, 0);
    EXPECT_EQ(ReadFileBytes(out), bytes);
}

// A count the slots do not hold is a line of its own; the slots it lists (none, or all 38)
// get their lines, and nothing of it goes to a 'bytes' line.
TEST_F(Manifest, UnpackWritesACountOutOfRangeOnALineOfItsOwn)
{
    const struct {
        int16_t count;
        size_t slotLines;
    } cases[] = {{50, 38}, {-1, 0}, {39, 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string bytes = AppmgrBytes(c.count, {{2, 2, "One", ""}}, 0);
        fs::remove_all(root / "u");
        e2e::RunResult unpack =
            Run({"unpack", Write("IN.DAT", bytes).string(), "-o", (root / "u").string()});
        ASSERT_EQ(unpack.status, 0) << unpack.stdErr;
        std::string manifest = ReadFileBytes(root / "u" / "apps.manifest");
        EXPECT_NE(manifest.find("\ncount " + std::to_string(c.count) + "\n"), std::string::npos)
            << manifest;
        // The count word (offsets 2 and 3) is never patched; a slot the count leaves out is.
        EXPECT_EQ(manifest.find("\nbytes 2 "), std::string::npos) << manifest;
        EXPECT_EQ(manifest.find("\nbytes 3 "), std::string::npos) << manifest;
        EXPECT_EQ(manifest.find("\nbytes ") == std::string::npos, c.slotLines > 0) << manifest;
        size_t lines = 0; // after the heading of the application lines, up to the patches
        for (size_t at = manifest.find("WORDS\n") + 6;
             at < manifest.size() && manifest.compare(at, 1, "#") != 0;
             at = manifest.find('\n', at) + 1)
            ++lines;
        EXPECT_EQ(lines, c.slotLines) << manifest;
        EXPECT_EQ(Pack(root / "u" / "apps.manifest").status, 0);
        EXPECT_EQ(ReadFileBytes(out), bytes);
    }
}

// What pack reads besides application lines: Windows line ends as Unix ones, the count
// directive over the number of lines; and what it refuses only a sanitizer would otherwise
// see: a 'bytes' line one byte past the file's end, a record file one byte short.
TEST_F(Manifest, PackHonoursLineEndsAndTheCountAndRefusesWhatRunsPastAFile)
{
    ASSERT_EQ(Pack(Write("unix.m", "A | | 2\nB | | 3\n")).status, 0);
    const std::string unix = ReadFileBytes(out);
    e2e::RunResult windows = Pack(Write("windows.m", "A | | 2\r\nB | | 3\r\n"));
    ASSERT_EQ(windows.status, 0) << windows.stdErr;
    EXPECT_EQ(ReadFileBytes(out), unix);
    EXPECT_EQ(ReadFileBytes(out).substr(4 + 10, 2), "A\0"s) << "no carriage return in the name";

    ASSERT_EQ(Pack(Write("count.m", "count 5\nA | | 2\n")).status, 0);
    EXPECT_EQ(ReadFileBytes(out).substr(2, 2), "\x05\0"s);

    std::string icon = ReadFileBytes(GLYFKEEP_SOURCE_DIR "/sample/icons/dice.icn");
    ASSERT_EQ(icon.size(), 200u);
    Write("short.icn", icon.substr(0, 199));
    const struct {
        std::string text;
        std::string says;
    } refused[] = {
        {"A | | 2\nbytes 4373 0000\n", "2 bytes at offset 4373 run past the file's 4374 bytes"},
        {"A | | 2\nbytes 4374 00\n", "1 byte at offset 4374 runs past the file's 4374 bytes"},
        {"record short.icn\nA | | 2\n", "short.icn is not the 200 bytes of an icon record"},
    };
    for (const auto& c : refused)
        ExpectRefused(c.text, c.says);
    // The last byte of the file is the farthest a 'bytes' line reaches.
    e2e::RunResult last = Pack(Write("m", "A | | 2\nbytes 4373 7f\n"));
    ASSERT_EQ(last.status, 0) << last.stdErr;
    EXPECT_EQ(ReadFileBytes(out).back(), '\x7f');
}

TEST_F(Manifest, UnpackRefusesTheStandardOutputAndTwoFiles)
{
    fs::path sample = GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT";
    e2e::RunResult dash = Run({"unpack", sample.string(), "-o", "-"});
    EXPECT_EQ(dash.status, 2);
    EXPECT_EQ(dash.stdErr, "glyfkeep unpack: -o names a folder for the manifest and the icon "
                           "files\n");
    e2e::RunResult two =
        Run({"unpack", sample.string(), sample.string(), "-o", (root / "two").string()});
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(two.stdErr, "glyfkeep unpack: one APPMGR.DAT at a time (see glyfkeep unpack "
                          "--help)\n");
    EXPECT_FALSE(fs::exists(root / "two"));
    EXPECT_FALSE(fs::exists(root / "-"));
}

} // namespace
