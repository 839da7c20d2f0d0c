// The editor's FILE checked on the host before a run: an icon file or a new name in a folder
// that exists is taken, with its folder as drive D: and its DOS path; anything else is
// refused with its reason and left as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "glyfkeep/editor_launch.h"
#include "tests/support/drive_files.h"

namespace
{

namespace fs = std::filesystem;
using reliability::Bytes;

TEST(EditorFile, IconsAndNewNamesAreTakenAndEverythingElseRefused)
{
    reliability::TempDrive folder;
    fs::path root = folder.root;
    Bytes icon = reliability::IconBytes(1);
    Bytes otherHeader = icon;
    otherHeader[6] = 31;
    reliability::WriteBytes(root / "dice.icn", icon);
    reliability::WriteBytes(root / "SHORT.ICN", icon.substr(0, 199));
    reliability::WriteBytes(root / "LONG.ICN", icon + "!");
    reliability::WriteBytes(root / "HEADER.ICN", otherHeader);
    reliability::WriteBytes(root / "Twin.icn", icon);
    reliability::WriteBytes(root / "TWIN.ICN", icon);
    fs::create_directory(root / "FOLDER.ICN");
    mkfifo((root / "PIPE.ICN").c_str(), 0600);

    std::string error;
    auto taken = glyfkeep::CheckEditorFile(root / "dice.icn", error);
    ASSERT_TRUE(taken) << error;
    EXPECT_EQ(taken->folder, root);
    EXPECT_EQ(taken->dosPath, "D:\\dice.icn");
    taken = glyfkeep::CheckEditorFile(root / "_DAT" / "NEW.ICN", error);
    ASSERT_TRUE(taken) << error;
    EXPECT_EQ(taken->folder, root / "_DAT");
    EXPECT_EQ(taken->dosPath, "D:\\NEW.ICN");

    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"SHORT.ICN", "not an icon file: it is 199 bytes, and an icon file is 200"},
        {"LONG.ICN", "not an icon file: it is 201 bytes, and an icon file is 200"},
        {"HEADER.ICN", "not an icon file: its 200 bytes do not begin as an icon's"},
        {"FOLDER.ICN", "not an icon file: it is a folder"},
        {"PIPE.ICN", "not an icon file: it is not a regular file"},
        {"Twin.icn", "another file in its folder has the same name in another case (TWIN.ICN)"},
        {"NOFOLDER/NEW.ICN", "its folder"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(glyfkeep::CheckEditorFile(root / c.name, error));
        EXPECT_NE(error.find((root / c.name).string() + ": " + c.reason), std::string::npos)
            << error;
    }
    EXPECT_EQ(reliability::ReadBytes(root / "SHORT.ICN"), icon.substr(0, 199));
    EXPECT_TRUE(glyfkeep::CheckEditorFile(root / "TWIN.ICN", error)) << "the spelling DOS opens";
}

} // namespace
