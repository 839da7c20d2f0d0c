// Many files at once and the runs around them: thousands of files under a small limit of open
// descriptors, two unpacks into one folder at the same time, a folder made read-only or moved
// while a command writes into it, and the folders a command makes synced into their parents.
// The moment "while" is made by strace holding the run at a system call.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"
#include "tests/support/drive_files.h"

namespace
{

namespace fs = std::filesystem;
using reliability::Names;
using testsupport::ChildResult;

const fs::path kDice = testsupport::kSampleDice;
using testsupport::kSampleDat;
// The sanitizer build reads each icon some ten times slower: a third as many files there,
// still twelve times the descriptors allowed, keeps the test inside its time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kManyFiles = 3000;
#else
constexpr int kManyFiles = 10000;
#endif

bool HasTemporary(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().rfind(".glyfkeep-", 0) == 0)
            return true;
    return false;
}

class WorkshopBatch : public testsupport::CommandTest
{
  protected:
    WorkshopBatch() : CommandTest("glyfkeep-batch") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
        strace = testsupport::FindInPath("strace");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(root / "out", fs::perms::owner_all, fs::perm_options::add, ec);
        CommandTest::TearDown();
    }
    // The workshop in root under a shell's `ulimit -n limit` (0: none), prefix before it.
    ChildResult Run(const std::vector<std::string>& args, int limit = 0,
                    const std::vector<std::string>& prefix = {})
    {
        std::vector<std::string> all{"-c",
                                     (limit ? "ulimit -n " + std::to_string(limit) + " && " : "") +
                                         "cd \"$0\" && exec \"$@\"",
                                     root.string()};
        all.insert(all.end(), prefix.begin(), prefix.end());
        all.push_back(testsupport::kGlyfkeepBinary);
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProgram(testsupport::FindInPath("sh"), all,
                                       testsupport::kUntraceableChecksOff);
    }
    testsupport::Child Start(const std::vector<std::string>& prefix,
                             const std::vector<std::string>& args)
    {
        std::vector<std::string> all = prefix;
        all.push_back(testsupport::kGlyfkeepBinary);
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::StartProgram(prefix[0], {all.begin() + 1, all.end()},
                                         testsupport::kUntraceableChecksOff);
    }
    // An APPMGR.DAT of 38 applications, the first 22 with an icon record of its own, a pattern of
    // the seed; withRecords false gives them built-in icons instead.
    fs::path FullTable(const std::string& name, int seed, bool withRecords = true)
    {
        std::ofstream manifest(root / (name + ".manifest"));
        for (int i = 0; i < 38; ++i) {
            std::string icon = std::to_string((seed + i) % 21);
            if (withRecords && i < 22) { // as many records as an APPMGR.DAT holds
                icon = name + "-" + std::to_string(i) + ".icn";
                std::string bytes{1, 0, 1, 0, 44, 0, 32, 0};
                for (int b = 0; b < 192; ++b)
                    bytes += (char)(b % 6 == 5 ? 0 : (b * 7 + i * 13 + seed * 31) & 0xFF);
                std::ofstream(root / icon, std::ios::binary) << bytes;
            }
            manifest << "App &" << i << " | C:\\APP" << i << ".EXE | " << icon << "\n";
        }
        manifest.close();
        ChildResult packed = Run({"pack", name + ".manifest", "-o", name});
        EXPECT_EQ(packed.status, 0) << packed.stdErr;
        return root / name;
    }
    bool NeedStrace()
    {
        if (strace.empty())
            return false;
        return testsupport::RunProgram(strace, {"-qq", "-o", "/dev/null", "true"}).status == 0;
    }
    // The export's command before its arguments: under strace, held at its first sync, and
    // for asNobody as the unprivileged user, out/ its own and IN.DAT readable by it. IN.DAT
    // the sample's APPMGR.DAT; out/ fresh, moved/ gone. None (and a failure) when out/ cannot
    // be handed to that user.
    std::optional<std::vector<std::string>> HeldAtFirstSync(bool asNobody)
    {
        fs::remove_all(root / "out");
        fs::remove_all(root / "moved");
        fs::create_directory(root / "out");
        fs::copy_file(kSampleDat, root / "IN.DAT", fs::copy_options::overwrite_existing);
        std::vector<std::string> prefix{strace,
                                        "-qq",
                                        "-f",
                                        "-o",
                                        "/dev/null",
                                        "-e",
                                        "inject=fsync:delay_enter=1500000:when=1"};
        if (!asNobody)
            return prefix;
        // The folder the unprivileged user's own, the input readable by it.
        if (chown((root / "out").c_str(), 65534, 65534) != 0 || chmod(root.c_str(), 0755) != 0) {
            ADD_FAILURE() << "out/ cannot be handed to the unprivileged user: "
                          << std::strerror(errno);
            return std::nullopt;
        }
        chmod((root / "IN.DAT").c_str(), 0644);
        prefix.push_back(testsupport::FindInPath("setpriv"));
        for (const char* arg : {"--reuid=65534", "--regid=65534", "--clear-groups"})
            prefix.push_back(arg);
        return prefix;
    }

    std::string strace;
};

// Each temporary's name is found at once and only a bounded number of temporaries and
// folders is open, however many files: an export of 100 APPMGR.DAT files (1,500 icons in 100
// folders) under `ulimit -n 64`, and (the next test) 10,000 icons converted into one folder
// under `ulimit -n 256`.
TEST_F(WorkshopBatch, HundredsOfFoldersUnderASmallDescriptorLimit)
{
    std::vector<std::string> exporting{"export", "--format", "icn", "-o", "out", "--quiet"};
    for (int i = 0; i < 100; ++i)
        exporting.push_back(kSampleDat);
    ChildResult exported = Run(exporting, 64);
    ASSERT_EQ(exported.status, 0) << exported.stdErr.substr(0, 500);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "out"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 100u * 15u);
    EXPECT_EQ(Names(root / "out" / "100-APPMGR.DAT").size(), 15u);
    EXPECT_FALSE(HasTemporary(root / "out"));
    fs::remove_all(root / "out");
    // Killed at its hundredth sync (the seventh table's), with the folders of most of its
    // temporaries closed (at most 4 are open under this limit): those are found by their
    // paths, and none is left.
    if (NeedStrace()) {
        exporting.resize(6 + 20);
        ChildResult killed = Run(
            exporting, 64,
            {strace, "-qq", "-f", "-o", "/dev/null", "-e", "inject=fsync:signal=SIGTERM:when=100"});
        EXPECT_EQ(killed.signal, SIGTERM) << killed.status << " " << killed.stdErr;
        EXPECT_FALSE(HasTemporary(root / "out"));
        size_t left = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root / "out"))
            left += entry.is_regular_file();
        EXPECT_EQ(left, 0u);
    }
}

TEST_F(WorkshopBatch, TenThousandFilesIntoOneFolderUnderASmallDescriptorLimit)
{
    fs::create_directory(root / "in");
    std::vector<std::string> converting{"convert", "-o", "out", "--format", "icn", "--quiet"};
    for (int i = 0; i < kManyFiles; ++i) {
        std::string name = "in/" + std::to_string(i) + ".icn";
        fs::create_hard_link(kDice, root / name);
        converting.push_back(name);
    }
    ChildResult converted = Run(converting, 256);
    ASSERT_EQ(converted.status, 0) << converted.stdErr.substr(0, 500);
    EXPECT_EQ(Names(root / "out").size(), (size_t)kManyFiles);
    EXPECT_FALSE(HasTemporary(root / "out"));
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / (std::to_string(kManyFiles - 1) + ".icn")),
              testsupport::ReadFileBytes(kDice));
}

// Two unpacks with --force into one folder, one of them slowed at each name it gives: the
// folder holds one run's files whole, never a mix, so that packing it gives one of the two.
TEST_F(WorkshopBatch, ConcurrentUnpacksIntoOneFolderNeverMix)
{
    if (!NeedStrace())
        GTEST_SKIP() << "strace cannot trace here (scripts/setup.sh test installs it)";
    fs::path a = FullTable("A.DAT", 0), b = FullTable("B.DAT", 7);
    const std::string bytesA = testsupport::ReadFileBytes(a),
                      bytesB = testsupport::ReadFileBytes(b);
    ASSERT_NE(bytesA, bytesB);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The slow run names its 23 files 30 ms apart; the other starts while it does.
        ASSERT_EQ(fs::file_size(a), 4374u + 22u * 200u) << "an icon record for each";
        testsupport::Child slow = Start({strace, "-qq", "-f", "-o", "/dev/null", "-e",
                                         "inject=rename,renameat2:delay_enter=30000"},
                                        {"unpack", (round % 2 ? b : a).string(), "-o",
                                         (root / "out").string(), "--force", "--quiet"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        testsupport::Child fast = Start({"/bin/sh", "-c", "exec \"$@\"", "sh"},
                                        {"unpack", (round % 2 ? a : b).string(), "-o",
                                         (root / "out").string(), "--force", "--quiet"});
        ChildResult slowRun = testsupport::WaitChild(slow);
        ChildResult fastRun = testsupport::WaitChild(fast);
        EXPECT_EQ(slowRun.status, 0) << slowRun.stdErr;
        EXPECT_EQ(fastRun.status, 0) << fastRun.stdErr;
        ChildResult packed =
            Run({"pack", (root / "out" / "apps.manifest").string(), "-o", "-", "--quiet"});
        ASSERT_EQ(packed.status, 0) << packed.stdErr;
        EXPECT_TRUE(packed.stdOut == bytesA || packed.stdOut == bytesB)
            << "the folder packs into the bytes of neither run";
        EXPECT_FALSE(HasTemporary(root / "out"));
    }
}

// A run held at its first sync while its folder is moved, or made read-only: the moved
// folder gets the files (the run writes through the folder it opened), the read-only one
// none, and neither keeps a temporary. The read-only case runs as an unprivileged user (a
// superuser writes into any folder).
TEST_F(WorkshopBatch, AFolderMovedOrMadeReadOnlyMidRunKeepsNoTemporary)
{
    if (!NeedStrace())
        GTEST_SKIP() << "strace cannot trace here (scripts/setup.sh test installs it)";
    struct Case {
        const char* what;
        bool readOnly;
    };
    for (const Case c : {Case{"moved", false}, Case{"made read-only", true}}) {
        SCOPED_TRACE(c.what);
        if (c.readOnly && geteuid() != 0)
            GTEST_SKIP() << "not run as root: cannot run the writer as another user";
        std::optional<std::vector<std::string>> prefix = HeldAtFirstSync(c.readOnly);
        ASSERT_TRUE(prefix);
        testsupport::Child run =
            Start(*prefix, {"export", (root / "IN.DAT").string(), "-o", (root / "out").string()});
        for (int wait = 0; wait < 400 && !HasTemporary(root / "out"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(HasTemporary(root / "out")) << "the run never wrote";
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // at its sync by now
        fs::path folder = root / "out";
        if (c.readOnly) {
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        } else {
            fs::rename(folder, root / "moved");
            folder = root / "moved";
        }
        ChildResult result = testsupport::WaitChild(run);
        EXPECT_FALSE(HasTemporary(folder)) << result.stdErr;
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        if (c.readOnly) {
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.stdErr.find("cannot take its name: Permission denied"),
                      std::string::npos)
                << result.stdErr;
            EXPECT_EQ(Names(folder), std::set<std::string>{});
            EXPECT_EQ(info.st_mode & 07777, 0555u) << "the folder's permissions as they were";
        } else {
            EXPECT_EQ(result.status, 0) << result.stdErr;
            EXPECT_EQ(Names(folder).size(), 15u);
            EXPECT_FALSE(fs::exists(root / "out"));
        }
    }
}

// The folders a command made are synced into their parents after its files are synced into
// them: "new/deep" gets fsync on deep, then on new, then on the folder where new was made.
TEST_F(WorkshopBatch, AFolderTheCommandMadeIsSyncedIntoItsParent)
{
    if (!NeedStrace())
        GTEST_SKIP() << "strace cannot trace here (scripts/setup.sh test installs it)";
    for (const char* command : {"export", "convert", "unpack"}) {
        SCOPED_TRACE(command);
        fs::remove_all(root / "new");
        fs::path trace = root / "trace.txt";
        std::vector<std::string> args =
            std::string(command) == "convert"
                ? std::vector<std::string>{"convert", kDice.string(), "-o", "new/deep"}
                : std::vector<std::string>{command, kSampleDat, "-o", "new/deep"};
        ChildResult run =
            Run(args, 0, {strace, "-qq", "-y", "-e", "trace=fsync", "-o", trace.string()});
        ASSERT_EQ(run.status, 0) << run.stdErr;
        std::ifstream in(trace);
        std::vector<std::string> synced; // the folders, in the order synced
        for (std::string line; std::getline(in, line);)
            for (const fs::path& folder : {root / "new" / "deep", root / "new", root})
                if (line.find("<" + folder.string() + ">") != std::string::npos)
                    synced.push_back(folder.string());
        const std::string deep = (root / "new" / "deep").string(), parent = (root / "new").string();
        auto at = [&](const std::string& folder) {
            return std::find(synced.begin(), synced.end(), folder) - synced.begin();
        };
        ASSERT_LT(at(deep), (long)synced.size());
        EXPECT_LT(at(deep), at(parent));
        EXPECT_LT(at(parent), at(root.string()));
        EXPECT_LT(at(root.string()), (long)synced.size()) << "the folder new was made in";
    }
}

} // namespace
