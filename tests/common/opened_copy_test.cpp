// The copy a run made of an opened file goes at the end only when the run left nothing
// beside it: a saved icon or any file of the user's keeps what it needs, and a drive that
// is no such copy is never touched.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <map>

#include "common/user_drive.h"

namespace
{

namespace fs = std::filesystem;

std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; ++it) {
        std::string name = fs::relative(it->path(), folder).string();
        if (it->is_directory()) {
            files[name + "/"] = "";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

TEST(OpenedCopy, GoesOnlyWhenTheRunLeftNothingBesideIt)
{
    struct Case {
        const char* what;
        bool copied;                              // made by DriveForFile for this run
        std::map<std::string, std::string> files; // besides _DAT/APPMGR.DAT
        bool gone;                                // the whole folder removed
    };
    const Case cases[] = {
        {"nothing saved", true, {}, true},
        {"an icon saved", true, {{"_DAT/SAVED.ICN", "icon"}}, false},
        {"a file of the user's in _DAT", true, {{"_DAT/NOTES.TXT", "mine"}}, false},
        {"a folder in _DAT", true, {{"_DAT/SUB/X", "x"}}, false},
        {"a drive that is no copy", false, {}, false},
    };
    char pattern[] = "/tmp/opened-copy-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root / "APPMGR.ALT-abcdef";
        fs::remove_all(folder);
        std::map<std::string, std::string> files = c.files;
        files["_DAT/APPMGR.DAT"] = "the list";
        for (const auto& [name, bytes] : files) {
            fs::create_directories((folder / name).parent_path());
            std::ofstream(folder / name, std::ios::binary) << bytes;
        }
        const std::map<std::string, std::string> before = Contents(folder);

        common::DriveResult drive;
        drive.folder = folder;
        drive.copied = c.copied;
        common::RemoveOpenedCopy(drive);
        if (c.gone) {
            EXPECT_FALSE(fs::exists(folder));
        } else {
            EXPECT_EQ(Contents(folder), before);
        }
    }
    // Beside _DAT: the user's file stays, whatever goes of the copy.
    const fs::path folder = root / "APPMGR.ALT-ghijkl";
    fs::create_directories(folder / "_DAT");
    std::ofstream(folder / "_DAT" / "APPMGR.DAT") << "the list";
    std::ofstream(folder / "NOTES.TXT") << "mine";
    common::DriveResult drive;
    drive.folder = folder;
    drive.copied = true;
    common::RemoveOpenedCopy(drive);
    EXPECT_EQ(Contents(folder)["NOTES.TXT"], "mine");
    fs::remove_all(root);
}

} // namespace
