// DOS path mapping onto the host folders that stand for drive C: and further drives.
#include <gtest/gtest.h>

#include <fstream>

#include "lxsim/drive.h"
#include "seam/dos.h"
#include "tests/support/palmtop.h"

namespace fs = std::filesystem;

namespace
{

class DriveTest : public testsupport::PalmtopTest
{
  protected:
    // Asks drive C:'s own mapping, which refuses other letters; the test of further drives uses
    // machine->MapDos, which chooses the drive by letter.
    std::optional<fs::path> Map(const char* dosPath) { return machine->drive.Map(dosPath); }
    fs::path Host(const char* relative) { return driveDir / relative; }
};

TEST_F(DriveTest, MatchesExistingNamesWhateverTheirCase)
{
    WriteFile("_DAT/AppMgr.Dat", "x");
    // The spellings vary case, slash direction, drive letter and leading separator. C:_DAT without
    // a separator still counts from the root, and doubled separators and a lone dot drop out.
    const char* spellings[] = {"C:\\_DAT\\APPMGR.DAT", "c:/_dat/appmgr.dat",
                               "\\_dat\\APPMGR.dat",   "_DAT/AppMgr.Dat",
                               "C:_DAT\\appmgr.DAT",   "C:\\\\_DAT//.\\APPMGR.DAT"};
    for (const char* dosPath : spellings)
        EXPECT_EQ(Map(dosPath), std::optional<fs::path>(Host("_DAT/AppMgr.Dat"))) << dosPath;
    EXPECT_EQ(Map("C:\\"), std::optional<fs::path>(driveDir));
    EXPECT_EQ(Map("C:"), std::optional<fs::path>(driveDir));
}

TEST_F(DriveTest, NewNamesAreMadeInUpperCaseUnderMatchedFolders)
{
    EXPECT_EQ(Map("c:\\_dat\\saved.icn"), std::optional<fs::path>(Host("_DAT/SAVED.ICN")));
    EXPECT_EQ(Map("C:\\NEW\\Sub\\X.ICN"), std::optional<fs::path>(Host("NEW/SUB/X.ICN")));
    // Spellings that differ only in case resolve to one file, whichever is asked for: the
    // upper-case one DOS would have made, else the first in byte order.
    WriteFile("_DAT/a.txt", "lower");
    // Needs a host file system that tells case apart; otherwise this would overwrite a.txt and
    // leave one file.
    WriteFile("_DAT/A.TXT", "upper");
    WriteFile("_DAT/b.Txt", "mixed");
    // Neither name is B.TXT, so byte order decides: 'B' (0x42) sorts before 'b' (0x62), even when
    // b.Txt is asked for exactly.
    WriteFile("_DAT/B.txt", "mixed too");
    for (const char* dosPath : {"C:\\_DAT\\A.TXT", "C:\\_DAT\\a.txt", "C:\\_DAT\\A.txt"})
        EXPECT_EQ(Map(dosPath), std::optional<fs::path>(Host("_DAT/A.TXT"))) << dosPath;
    for (const char* dosPath : {"C:\\_DAT\\B.TXT", "C:\\_DAT\\b.Txt"})
        EXPECT_EQ(Map(dosPath), std::optional<fs::path>(Host("_DAT/B.txt"))) << dosPath;
}

TEST_F(DriveTest, DotDotStaysInsideAndOtherDrivesAreRefused)
{
    EXPECT_EQ(Map("C:\\_DAT\\..\\X"), std::optional<fs::path>(Host("X")));
    // SUB is never made: each .. takes away the part before it, so two down and two up reach the
    // root, which is still inside.
    EXPECT_EQ(Map("\\_DAT\\SUB\\..\\..\\_DAT\\Y"), std::optional<fs::path>(Host("_DAT/Y")));
    // Climbing above the root is refused, not stopped at the root: in C:\_DAT\..\..\X the second
    // .. has nothing left to take away.
    const char* refused[] = {
        "",      "..",   "C:\\..", "\\..\\etc\\passwd", "C:\\_DAT\\..\\..\\X", "_DAT/../../../tmp",
        "D:\\X", "a:/x", "Z:"};
    for (const char* dosPath : refused)
        EXPECT_EQ(Map(dosPath), std::nullopt) << dosPath;
}

TEST_F(DriveTest, SymlinksOutOfTheDriveAreRefused)
{
    fs::path outside = driveDir.parent_path() / (driveDir.filename().string() + "-outside");
    fs::create_directory(outside);
    fs::create_directory_symlink(outside, Host("OUT"));
    // The target is never created, so the refusal has to rest on where the link points, not on a
    // file found there.
    fs::create_symlink(outside / "missing", Host("_DAT/DANGLING"));
    fs::create_directory_symlink(Host("_DAT"), Host("DATA"));

    EXPECT_EQ(Map("C:\\OUT\\X"), std::nullopt);
    EXPECT_EQ(Map("C:\\out"), std::nullopt);
    EXPECT_EQ(Map("C:\\_DAT\\dangling"), std::nullopt) << "a file made through it lands outside";
    // The answer keeps the link's own name, DATA, instead of the folder it leads to.
    EXPECT_EQ(Map("C:\\DATA\\Z"), std::optional<fs::path>(Host("DATA/Z"))) << "inside is fine";
    fs::remove_all(outside);
}

// A further drive maps its own letter into its own folder, as C: does, and the DOS calls
// reach it: the save's temporary and rename happen inside it.
TEST_F(DriveTest, FurtherDrivesMapTheirLetterIntoTheirFolder)
{
    // Lying inside C:'s folder, it is within ReadFile's reach, and D:\..\_DAT\Y would land in C:'s
    // _DAT if the climb were let through.
    fs::path other = driveDir / "OTHER";
    fs::create_directory(other);
    lxsim::MachineConfig config;
    config.otherDrives['d'] = other;
    Boot(config);
    EXPECT_EQ(machine->MapDos("d:\\icons\\x.icn"), std::optional<fs::path>(other / "ICONS/X.ICN"));
    EXPECT_EQ(machine->MapDos("D:X.ICN"), std::optional<fs::path>(other / "X.ICN"));
    EXPECT_EQ(machine->MapDos("\\_DAT\\Y"), std::optional<fs::path>(Host("_DAT/Y")))
        << "without a letter, the current drive C:";
    EXPECT_EQ(machine->MapDos("C:\\_DAT\\Y"), std::optional<fs::path>(Host("_DAT/Y")));
    for (const char* refused : {"D:\\..\\_DAT\\Y", "E:\\X", "D:\\..\\..\\X"})
        EXPECT_EQ(machine->MapDos(refused), std::nullopt) << refused;

    char temp[80];
    vor::DosFile* file = vor::DosCreateTemp("D:\\", temp, sizeof temp);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(vor::DosWrite("icon", 4, 1, file), 1u);
    EXPECT_EQ(vor::DosClose(file), 0);
    EXPECT_EQ(std::string(temp, 3), "D:\\") << temp;
    EXPECT_EQ(vor::DosRename(temp, "D:\\DICE.ICN"), 0);
    EXPECT_EQ(ReadFile("OTHER/DICE.ICN"), "icon");
    // A single entry left shows that the temporary was renamed, not copied.
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1);
}

} // namespace
