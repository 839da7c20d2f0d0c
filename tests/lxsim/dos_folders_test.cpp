// The folder calls of the emulated DOS: DOS's wildcards, a folder's listing as a program sees
// it (exactly the entries it can open, in order, with sizes, attributes and dates), and making
// and removing folders, each refused where DOS refuses it and never above the drive's root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "lxsim/dos_folders.h"
#include "seam/dos.h"
#include "tests/support/palmtop.h"

namespace fs = std::filesystem;

namespace
{

// Each pattern and each name is first put into DOS's fixed form, then the two forms are compared.
// The rows show that '?' may also stand for no character (A?.ICN takes A.ICN), that letter case
// does not count, and that a pattern without a dot asks for an empty extension.
TEST(DosWildcards, MatchAsDosComparesNameAndExtensionApart)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "NOTES.TXT", true},
        {"*.*", "README", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", "NOTES.TXT", false},
        {"*.txt", "notes.TXT", true},
        {"*.TXT", "NOTES.TX", false},
        {"A?.ICN", "A.ICN", true},
        {"A?.ICN", "AB.ICN", true},
        {"A?.ICN", "ABC.ICN", false},
        {"AB*CD.TXT", "ABXY.TXT", true}, // what follows '*' in its part is ignored
        {"*.T*", "A.T", true},
        {"*.T*", "A.DOC", false},
        {"LONGNAMEX.*", "LONGNAME.A", true}, // a pattern's part is cut at 8
        {"NOTES", "NOTES", true},
        {"NOTES", "NOTES.TXT", false},
    };
    for (const Case& c : cases) {
        // Eight bytes for the name and three for the extension, with no room for a dot or a
        // terminating zero, so these are not C strings.
        char pattern[11], name[11];
        // The flag is true for a pattern and false for a name. ASSERT ends the test here, since a
        // refused text may leave nothing usable in the array to compare.
        ASSERT_TRUE(lxsim::DosNameForm(c.pattern, true, pattern)) << c.pattern;
        ASSERT_TRUE(lxsim::DosNameForm(c.name, false, name)) << c.name;
        EXPECT_EQ(lxsim::DosFormMatches(pattern, name), c.matches) << c.pattern << " " << c.name;
    }
    char form[11];
    // With the flag false nothing is cut to fit: longfilename.txt is refused, while the pattern
    // LONGNAMEX.* above is shortened. A wildcard is refused as well, so a*.txt is no name.
    for (const char* notDos : {"longfilename.txt", "a.b.c", "two words", ".profile", "a.text",
                               "a+b", "x.", "", "a*.txt"})
        EXPECT_FALSE(lxsim::DosNameForm(notDos, false, form)) << '"' << notDos << '"';
}

class DosFolders : public testsupport::PalmtopTest
{
  protected:
    // Every entry a search answers, as "NAME size attributes".
    std::vector<std::string> List(const char* pattern, uint8_t attributes)
    {
        std::vector<std::string> lines;
        vor::DosFindData found;
        // The search's place travels in found from call to call. Any answer but DOS_FOUND ends the
        // loop, so a search that failed and one that matched nothing both give an empty list;
        // tests that care which it was call DosFindFirst themselves.
        for (int answer = vor::DosFindFirst(pattern, attributes, &found); answer == vor::DOS_FOUND;
             answer = vor::DosFindNext(&found))
            lines.push_back(std::string(found.name) + " " + std::to_string(found.size) + " " +
                            std::to_string(found.attributes));
        return lines;
    }
    // A recorded failure stays until it is reset, so a caller must reset it before the call it
    // wants to judge.
    int LastError() const
    {
        return machine->dosRecord.lastFailure ? machine->dosRecord.lastFailure->error : 0;
    }
};

TEST_F(DosFolders, AListingShowsWhatAProgramCanOpenInOrder)
{
    WriteFile("NOTES/b.txt", "12345");
    WriteFile("NOTES/A.TXT", "1");
    WriteFile("NOTES/a.txt", "other spelling"); // DosOpen takes A.TXT: listed once, as it
    WriteFile("NOTES/LOCKED.TXT", "ro");
    fs::permissions(driveDir / "NOTES/LOCKED.TXT", fs::perms::owner_read);
    WriteFile("NOTES/long file name.txt", "no DOS name");
    WriteFile("NOTES/README", "no extension");
    fs::create_directory(driveDir / "NOTES/old");
    // A FIFO is not a regular file and cannot be opened through DOS, so PIPE.TXT is missing from
    // the listings below though its name fits.
    ASSERT_EQ(mkfifo((driveDir / "NOTES/PIPE.TXT").c_str(), 0600), 0);
    fs::create_symlink("/etc/passwd", driveDir / "NOTES/OUT.TXT"); // leads off the drive
    fs::create_symlink("b.txt", driveDir / "NOTES/LINK.TXT");      // stays on it

    // Names come out in upper case and sorted. LINK.TXT has the 5 bytes of its target b.txt, and
    // the 1 after LOCKED.TXT's size is the read-only attribute.
    EXPECT_EQ(
        List("C:\\notes\\*.TXT", 0),
        (std::vector<std::string>{"A.TXT 1 0", "B.TXT 5 0", "LINK.TXT 5 0", "LOCKED.TXT 2 1"}));
    // Asking for folders adds them, with attribute 16, to the plain files rather than listing them
    // alone.
    EXPECT_EQ(
        List("c:/NOTES/*.*", vor::DOS_ATTR_FOLDER),
        (std::vector<std::string>{". 0 16", ".. 0 16", "A.TXT 1 0", "B.TXT 5 0", "LINK.TXT 5 0",
                                  "LOCKED.TXT 2 1", "OLD 0 16", "README 12 0"}));
    // OLD has no extension either, but attributes of 0 leave folders out.
    EXPECT_EQ(List("C:\\NOTES\\*", 0), (std::vector<std::string>{"README 12 0"}));
    // The root has no "." or "..", with or without the drive's name.
    EXPECT_EQ(List("C:\\*.*", vor::DOS_ATTR_FOLDER),
              (std::vector<std::string>{"NOTES 0 16", "_DAT 0 16"}));
    EXPECT_EQ(List("*.*", vor::DOS_ATTR_FOLDER), List("C:*.*", vor::DOS_ATTR_FOLDER));
    fs::permissions(driveDir / "NOTES/LOCKED.TXT", fs::perms::owner_all);
}

TEST_F(DosFolders, DatesAreDosPackedLocalTime)
{
    WriteFile("DATED.TXT", "x");
    struct tm when {
    };
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2; // March
    when.tm_mday = 15;
    when.tm_hour = 13;
    when.tm_min = 45;
    when.tm_sec = 31;
    // Minus one lets mktime work out whether daylight saving applies, so the local time stays
    // 13:45:31 in any zone.
    when.tm_isdst = -1;
    auto setTime = [&](time_t t) {
        struct timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (driveDir / "DATED.TXT").c_str(), times, 0), 0);
    };
    setTime(mktime(&when));
    vor::DosFindData found;
    ASSERT_EQ(vor::DosFindFirst("DATED.TXT", 0, &found), vor::DOS_FOUND);
    // Years count from 1980, so 2024 is stored as 44, above four bits of month and five of day.
    EXPECT_EQ(found.date, (44 << 9) | (3 << 5) | 15);
    // Seconds are kept in units of two: 31 becomes 15.
    EXPECT_EQ(found.time, (13 << 11) | (45 << 5) | 15);
    setTime(0); // 1970: before DOS's first day
    ASSERT_EQ(vor::DosFindFirst("DATED.TXT", 0, &found), vor::DOS_FOUND);
    // A date too early to pack is raised to 1 January 1980, not wrapped round.
    EXPECT_EQ(found.date, (0 << 9) | (1 << 5) | 1);
}

TEST_F(DosFolders, ASearchThatCannotRunSaysWhyAndNoMatchIsNoFailure)
{
    WriteFile("NOTE.TXT", "x");
    vor::DosFindData found;
    struct Case {
        std::string pattern;
        int answer;
        int error; // 0: nothing recorded
    };
    // Wildcards in the folder part are not expanded, so C:\*\*.* names a missing folder. An
    // existing folder with no match, or nothing after the last backslash, is an ordinary end of
    // search.
    const Case cases[] = {
        {"C:\\NOWHERE\\*.*", vor::DOS_NO_PATH, ENOENT},
        {"C:\\NOTE.TXT\\*.*", vor::DOS_NO_PATH, ENOTDIR},
        {"C:\\*\\*.*", vor::DOS_NO_PATH, ENOENT},
        {"C:\\..\\*.*", vor::DOS_NO_PATH, ENOENT}, // above the root
        {"D:\\*.*", vor::DOS_NO_PATH, ENOENT},     // no such drive
        {"C:\\" + std::string(80, 'A'), vor::DOS_NO_PATH, ENAMETOOLONG},
        {"C:\\*.ICN", vor::DOS_NO_MORE, 0},
        {"C:\\", vor::DOS_NO_MORE, 0},
    };
    for (const Case& c : cases) {
        machine->dosRecord.lastFailure.reset();
        EXPECT_EQ(vor::DosFindFirst(c.pattern.c_str(), 0, &found), c.answer) << c.pattern;
        EXPECT_EQ(LastError(), c.error) << c.pattern;
    }

    // A search goes on answering DOS_NO_MORE once it is through, and DOS_NO_PATH once its
    // folder has gone; one stopped half-way holds nothing open.
    WriteFile("SUB/A.TXT", "a");
    WriteFile("SUB/B.TXT", "b");
    // The iterator's own descriptor is counted both here and in the second count, so it cancels
    // out.
    size_t openFiles = std::distance(fs::directory_iterator("/proc/self/fd"), {});
    ASSERT_EQ(vor::DosFindFirst("C:\\SUB\\*.TXT", 0, &found), vor::DOS_FOUND);
    EXPECT_EQ(std::distance(fs::directory_iterator("/proc/self/fd"), {}), (long)openFiles);
    ASSERT_EQ(vor::DosFindNext(&found), vor::DOS_FOUND);
    EXPECT_EQ(vor::DosFindNext(&found), vor::DOS_NO_MORE);
    EXPECT_EQ(vor::DosFindNext(&found), vor::DOS_NO_MORE);
    // The search is already through, yet the next call must notice the missing folder and change
    // its answer.
    fs::remove_all(driveDir / "SUB");
    EXPECT_EQ(vor::DosFindNext(&found), vor::DOS_NO_PATH);
}

TEST_F(DosFolders, FoldersAreMadeAndRemovedOnlyWhereDosWould)
{
    EXPECT_EQ(vor::DosMakeFolder("c:\\notes"), 0);
    EXPECT_TRUE(fs::is_directory(driveDir / "NOTES")); // named as DOS names it
    EXPECT_EQ(vor::DosMakeFolder("C:\\Notes\\2024"), 0);
    EXPECT_TRUE(fs::is_directory(driveDir / "NOTES/2024"));
    WriteFile("NOTES/2024/A.TXT", "keep");

    struct Refusal {
        const char* path;
        int error;
    };
    // Making and removing share one signature, so one helper serves both. The reset ties the
    // recorded error to the row being checked.
    auto refusedAll = [&](int (*call)(const char*), std::vector<Refusal> refusals) {
        for (const Refusal& r : refusals) {
            machine->dosRecord.lastFailure.reset();
            EXPECT_EQ(call(r.path), -1) << r.path;
            EXPECT_EQ(LastError(), r.error) << r.path;
        }
    };
    // Sorted because a directory is read in no fixed order. Only paths are compared, not contents.
    auto entries = [&] {
        std::vector<fs::path> all;
        for (auto& entry : fs::recursive_directory_iterator(driveDir))
            all.push_back(entry.path());
        std::sort(all.begin(), all.end());
        return all;
    };
    std::vector<fs::path> before = entries();
    // A missing parent is not created along the way, and an overlong name is refused instead of
    // cut.
    refusedAll(vor::DosMakeFolder, {{"C:\\NOTES", EEXIST},
                                    {"C:\\MISSING\\SUB", ENOENT},
                                    {"C:\\a long name", EINVAL},
                                    {"C:\\TOOLONGNAME", EINVAL},
                                    {"C:\\..\\OUT", ENOENT},
                                    {"C:\\NOTES\\..", EINVAL}});
    // Made after the first snapshot, so it has to go again before the two are compared.
    fs::create_symlink(driveDir / "NOTES/2024", driveDir / "LINKED");
    // A link to a folder is judged as the link itself. NOTES\.. resolves to the root, which is
    // busy, while C:\.. would climb above it and is not found.
    refusedAll(vor::DosRemoveFolder, {{"C:\\NOTES", ENOTEMPTY},
                                      {"C:\\NOTES\\2024\\A.TXT", ENOTDIR},
                                      {"C:\\LINKED", ENOTDIR},
                                      {"C:\\", EBUSY},
                                      {"C:\\NOTES\\..", EBUSY},
                                      {"C:\\..", ENOENT},
                                      {"C:\\GONE", ENOENT}});
    fs::remove(driveDir / "LINKED");
    EXPECT_EQ(entries(), before); // every refusal left the drive as it was

    // Only empty folders can be removed, so the tree is taken down from the inside out.
    fs::remove(driveDir / "NOTES/2024/A.TXT");
    EXPECT_EQ(vor::DosRemoveFolder("c:\\notes\\2024"), 0);
    EXPECT_EQ(vor::DosRemoveFolder("C:\\NOTES"), 0);
    EXPECT_FALSE(fs::exists(driveDir / "NOTES"));
}

} // namespace
