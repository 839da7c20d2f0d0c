// glyfkeep FILE, as a desktop launch or a dropped file starts it: which drive a file or
// folder becomes, where SAVED.ICN goes, and that no folder the user did not point at is
// written to; and where the launcher keeps its data under the XDG rules.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/launcher_process.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

std::vector<std::string> FolderListing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class OpenFile : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        records = {MakeIcon(1), MakeIcon(2)};
        bytes = AppmgrBytes({{"Alpha", -1}, {"Bravo", -2}}, records);
    }
    void WriteFile(const fs::path& file, const std::string& content)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    std::vector<Icon> records;
    std::string bytes;
};

TEST_F(OpenFile, WhereTheIconOfAnOpenedFileGoes)
{
    struct Case {
        const char* file;  // written under root with the APPMGR.DAT's bytes
        const char* given; // what is passed, under root
        const char* saved; // where SAVED.ICN must be, under root
    };
    const Case cases[] = {
        // An APPMGR.DAT in its _DAT, in any case: read where it is, the icon beside it.
        {"palmtop/_dat/appmgr.dat", "palmtop/_dat/appmgr.dat", "palmtop/_dat/SAVED.ICN"},
        // A drive folder: the drive itself.
        {"folder/_DAT/APPMGR.DAT", "folder", "folder/_DAT/SAVED.ICN"},
        // Any other file: a copy in a drive of the run's own for opened files, named
        // after the file (XXXXXX stands for the letters that make it the run's own).
        {"downloads/APPMGR.ALT", "downloads/APPMGR.ALT",
         "data/glyfkeep/opened/APPMGR.ALT-XXXXXX/_DAT/SAVED.ICN"},
        {"downloads/APPMGR.DAT", "downloads/APPMGR.DAT",
         "data/glyfkeep/opened/APPMGR.DAT-XXXXXX/_DAT/SAVED.ICN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        fs::remove_all(root / "data");
        fs::create_directories(root / "data");
        WriteFile(root / c.file, bytes);
        fs::path userFolder = (root / c.file).parent_path();
        std::vector<std::string> before = FolderListing(userFolder);

        RunResult run = Run({"--keys", "Down Enter Enter", (root / c.given).string()},
                            {{"XDG_DATA_HOME", (root / "data").string()}});
        EXPECT_EQ(run.status, 0) << run.stdErr;
        fs::path saved = root / c.saved;
        if (saved.string().find("XXXXXX") != std::string::npos) {
            std::vector<std::string> made = FolderListing(root / "data/glyfkeep/opened");
            ASSERT_FALSE(made.empty());
            std::string pattern = fs::path(c.saved).parent_path().parent_path().filename();
            EXPECT_EQ(made[0].substr(0, pattern.size() - 6), pattern.substr(0, pattern.size() - 6));
            saved = root / "data/glyfkeep/opened" / made[0] / "_DAT/SAVED.ICN";
        }
        std::ifstream in(saved, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Bytes(records[1]));
        EXPECT_NE(run.stdErr.find(saved.string()), std::string::npos) << run.stdErr;
        if (fs::path(c.saved).parent_path() != fs::path(c.file).parent_path()) {
            EXPECT_EQ(FolderListing(userFolder), before) << "the run wrote into the user's folder";
        }
        fs::remove_all(userFolder);
    }
}

// Files opened at once (a file manager's %f) are each their own drive: every picker shows and
// saves its own file's application, and a run removes its copy only, and only when it saved
// nothing beside it.
TEST_F(OpenFile, TwoFilesOpenedAtOnceAreTwoFiles)
{
    const int kRuns = 8;
    std::vector<std::string> names;
    for (int i = 0; i < kRuns; ++i) {
        std::string name = "App" + std::to_string(i);
        names.push_back(name);
        WriteFile(root / "downloads" / ("ONE" + std::to_string(i)) / "APPMGR.DAT",
                  AppmgrBytes({{name, -1}}, {MakeIcon(10 + i)}));
    }
    // Another run's copy, which must outlive these runs.
    WriteFile(dataHome / "glyfkeep/opened/APPMGR.DAT-other/_DAT/APPMGR.DAT", bytes);
    std::vector<Child> children;
    for (int i = 0; i < kRuns; ++i) {
        // The odd runs save, the even ones leave without saving.
        std::string keys = i % 2 ? "Enter Enter" : "Esc";
        children.push_back(StartProgram(
            Binary(),
            {"--keys", keys,
             (root / "downloads" / ("ONE" + std::to_string(i)) / "APPMGR.DAT").string()},
            {{"XDG_DATA_HOME", dataHome.string()},
             {"DISPLAY", std::nullopt},
             {"WAYLAND_DISPLAY", std::nullopt}}));
    }
    int saved = 0;
    for (int i = 0; i < kRuns; ++i) {
        RunResult run = WaitProgram(children[i]);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        if (i % 2 == 0)
            continue;
        std::string line = "saved the icon of " + names[i] + " to ";
        size_t at = run.stdErr.find(line);
        ASSERT_NE(at, std::string::npos) << run.stdErr;
        std::string path = run.stdErr.substr(at + line.size());
        path = path.substr(0, path.find(" ("));
        EXPECT_EQ(testsupport::ReadFileBytes(path), Bytes(MakeIcon(10 + i))) << path;
        ++saved;
    }
    EXPECT_EQ(saved, kRuns / 2);
    // The saving runs' copies stay with their icons; the others are gone; the foreign one stays.
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dataHome / "glyfkeep/opened"))
        copies.push_back(entry.path().filename().string());
    EXPECT_EQ(copies.size(), (size_t)kRuns / 2 + 1);
    EXPECT_EQ(
        testsupport::ReadFileBytes(dataHome / "glyfkeep/opened/APPMGR.DAT-other/_DAT/APPMGR.DAT"),
        bytes);
}

TEST_F(OpenFile, ARefusedFileStopsBeforeAnythingIsWritten)
{
    WriteFile(root / "short.dat", bytes.substr(0, 100));
    RunResult run = Run({"--keys", "Enter", (root / "short.dat").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.stdErr.find("short.dat: its length is 100 bytes"), std::string::npos)
        << run.stdErr;
    EXPECT_FALSE(fs::exists(dataHome));

    RunResult both = Run({"--drive-c", drive.string(), (root / "short.dat").string()});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.stdErr.find("exclude each other"), std::string::npos) << both.stdErr;
}

// The data folder by the XDG rules: a relative XDG_DATA_HOME is ignored for HOME's, and a
// HOME that is not there is an error, never made.
TEST_F(OpenFile, DataFolderFollowsTheXdgRules)
{
    fs::path home = root / "home", work = root / "work";
    fs::create_directories(home);
    fs::create_directories(work);
    // The run's working folder is the test's own, so that a relative folder a faulty run
    // made is gone with the test and never fails the next one.
    fs::path before = fs::current_path();
    fs::current_path(work);
    RunResult relative =
        Run({"--keys", "Esc"}, {{"XDG_DATA_HOME", "relative-data"}, {"HOME", home.string()}});
    fs::current_path(before);
    EXPECT_EQ(relative.status, 0) << relative.stdErr;
    EXPECT_TRUE(fs::exists(home / ".local/share/glyfkeep/drive-c/_DAT/APPMGR.DAT"));
    EXPECT_FALSE(fs::exists(work / "relative-data"));

    for (const char* badHome : {"missing-home", ""}) {
        SCOPED_TRACE(badHome);
        fs::path missing = *badHome ? root / badHome : fs::path();
        RunResult run =
            Run({"--keys", "Esc"}, {{"XDG_DATA_HOME", std::nullopt}, {"HOME", missing.string()}});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.stdErr.find("HOME"), std::string::npos) << run.stdErr;
        if (*badHome) {
            EXPECT_FALSE(fs::exists(missing));
        }
    }
}

} // namespace
} // namespace e2e
