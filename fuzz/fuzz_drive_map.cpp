// Fuzz target: DOS paths of any text mapped onto a drive folder that holds files,
// folders and symbolic links pointing inside, outside and nowhere. A mapped path always
// lies inside the drive folder, lexically and once every link on it is resolved.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_palmtop.h"
#include "lxsim/drive.h"

namespace fs = std::filesystem;

namespace
{

struct DriveFolder {
    fs::path base; // holds the drive and a folder beside it, outside the drive
    fs::path root;
    fs::path realRoot;
};

bool Inside(const fs::path& path, const fs::path& root)
{
    auto rel = path.lexically_relative(root);
    if (rel.empty())
        return false;
    for (const fs::path& part : rel)
        if (part == "..")
            return false;
    return true;
}

// Made once per process and removed at exit: the fuzz loop only reads it.
const DriveFolder& Folder()
{
    static DriveFolder folder = [] {
        std::string pattern = (fs::temp_directory_path() / "glyfkeep-fuzz-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fuzz::Finding("cannot make a temporary folder\n");
        DriveFolder made;
        made.base = pattern;
        made.root = made.base / "drive";
        fs::create_directories(made.root / "_DAT" / "Sub");
        fs::create_directories(made.base / "outside");
        std::ofstream(made.root / "_DAT" / "APPMGR.DAT") << "x";
        std::ofstream(made.base / "outside" / "secret") << "x";
        fs::create_directory_symlink(made.base / "outside", made.root / "out");
        fs::create_directory_symlink("../../outside", made.root / "_DAT" / "UP");
        fs::create_directory_symlink(made.root / "_DAT", made.root / "in");
        fs::create_symlink(made.base / "missing", made.root / "dangling");
        fs::create_symlink("APPMGR.DAT", made.root / "_DAT" / "Same.dat");
        made.realRoot = fs::canonical(made.root);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder().base, ec);
        });
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DriveFolder& folder = Folder();
    lxsim::Drive drive(folder.root);
    std::string_view dosPath((const char*)data, size);
    std::optional<fs::path> host = drive.Map(dosPath);
    if (!host)
        return 0;
    FUZZ_CHECK(Inside(host->lexically_normal(), folder.root), "%s\n", host->c_str());
    std::error_code ec;
    fs::path real = fs::weakly_canonical(*host, ec);
    FUZZ_CHECK(!ec && Inside(real, folder.realRoot), "%s resolves to %s\n", host->c_str(),
               real.c_str());
    return 0;
}
