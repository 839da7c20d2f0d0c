// End-to-end helpers: APPMGR.DAT images built byte by byte, the test's drive, and reading
// the results of a run.
#include "tests/support/launcher_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "appdata/apptable.h"
#include "common/image_io.h"

namespace e2e
{

namespace fs = std::filesystem;
using testsupport::MakeTempDir;

namespace
{

// Stores the low byte first, whatever the host's byte order: -2 is 0xFFFE and becomes FE FF. The
// string must already reach offset + 1, since nothing is grown here.
void PutWord(std::string& bytes, size_t offset, int16_t value)
{
    bytes[offset] = (char)(value & 0xFF);
    bytes[offset + 1] = (char)((value >> 8) & 0xFF);
}

} // namespace

std::string Binary()
{
    return std::string(GLYFKEEP_BINARY_DIR) + "/glyfkeep";
}

Icon MakeIcon(int seed)
{
    // Zero-filling matters for the header: only the low bytes of its words at 0, 2, 4 and 6 are
    // set next, and the high bytes stay 0. Eight header bytes and 32 rows of 6 make up the 200.
    Icon icon{};
    icon[0] = 1, icon[2] = 1, icon[4] = vor::ICON_WIDTH, icon[6] = vor::ICON_HEIGHT;
    for (int row = 0; row < vor::ICON_HEIGHT; ++row) {
        for (int b = 0; b < 6; ++b) {
            // The sum is cut to a byte. For seed 2, row 3, b 4 it is 74 + 33 + 212 + 24 % 7 = 322,
            // stored as 66.
            uint8_t value = (uint8_t)(seed * 37 + row * 11 + b * 53 + (row * b * seed) % 7);
            if (b == 5)
                value &= 0xF0; // the last 4 bits of a 44-pixel row are padding
            icon[8 + row * 6 + b] = value;
        }
    }
    return icon;
}

Icon BuiltinIconBytes(int number, int model)
{
    Icon icon{};
    const vor::Bitmap* bitmap = vor::BuiltinIcon((int16_t)number, (int16_t)model);
    if (!bitmap) {
        // The failure is recorded without ending the test, and the caller goes on with an icon of
        // zeros.
        ADD_FAILURE() << "no built-in icon " << number << " for model " << model;
        return icon;
    }
    std::memcpy(icon.data(), bitmap, icon.size());
    return icon;
}

// Slots past the last app stay zero from the initial fill. The apps must fit in the space before
// APP_ICONS_OFFSET, as the slots are written in place; the icons are appended, so record j starts
// 200 * j bytes after that offset.
std::string AppmgrBytes(const std::vector<App>& apps, const std::vector<Icon>& icons)
{
    std::string bytes(vor::APP_ICONS_OFFSET, '\0');
    PutWord(bytes, 2, (int16_t)apps.size());
    for (size_t i = 0; i < apps.size(); ++i) {
        size_t slot = vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * i;
        PutWord(bytes, slot + 0, apps[i].iconRef);
        PutWord(bytes, slot + 8, apps[i].altRef);
        // A name longer than 15 bytes is cut, and a shorter one is followed by the zeros already
        // there.
        std::memcpy(&bytes[slot + 10], apps[i].name.data(),
                    std::min<size_t>(apps[i].name.size(), 15));
    }
    for (const Icon& icon : icons)
        bytes += Bytes(icon);
    return bytes;
}

std::string Bytes(const Icon& icon)
{
    return std::string(icon.begin(), icon.end());
}

// Paper has to match as well as ink, so a solid black area does not pass for the icon.
bool IconShownAt(const lxsim::Lcd& lcd, const Icon& icon, int x, int y)
{
    for (int row = 0; row < vor::ICON_HEIGHT; ++row)
        for (int col = 0; col < vor::ICON_WIDTH; ++col) {
            // The leftmost pixel is the top bit: column 10 is in the row's byte 1, under mask
            // 0x20.
            bool ink = icon[8 + row * 6 + col / 8] & (0x80 >> (col % 8));
            if (lcd.Get(x + col, y + row) != ink)
                return false;
        }
    return true;
}

// Both corners are counted, so (0, 0) to (1, 1) covers four pixels; a corner pair in reverse order
// gives 0.
int InkCount(const lxsim::Lcd& lcd, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            count += lcd.Get(x, y);
    return count;
}

void LauncherTest::SetUp()
{
    root = MakeTempDir("glyfkeep-e2e");
    ASSERT_FALSE(root.empty()) << "cannot make a temporary folder";
    drive = root / "drive";
    dataHome = root / "data";
    fs::create_directories(drive / "_DAT");
}

void LauncherTest::TearDown()
{
    std::error_code ec;
    // An empty root means SetUp got no folder, so there is nothing to remove.
    if (!root.empty())
        fs::remove_all(root, ec);
}

void LauncherTest::WriteAppmgr(const std::string& bytes)
{
    std::ofstream out(drive / "_DAT" / "APPMGR.DAT", std::ios::binary);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

RunResult LauncherTest::Run(std::vector<std::string> args, EnvChanges env)
{
    // emplace keeps an entry that is already there, so a test can pass its own value for any of
    // these three variables.
    env.emplace("XDG_DATA_HOME", dataHome.string());
    env.emplace("DISPLAY", std::nullopt);
    env.emplace("WAYLAND_DISPLAY", std::nullopt);
    return RunProgram(Binary(), args, env);
}

RunResult LauncherTest::RunOnDrive(const std::string& keys, std::vector<std::string> extra)
{
    std::vector<std::string> args{"--drive-c", drive.string(), "--keys", keys};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
}

// Names are compared in lower case because the file may be stored in any case. A folder that
// cannot be opened sets ec and gives an empty loop, so it answers like a drive without a saved
// icon.
std::optional<fs::path> LauncherTest::SavedIconPath() const
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(drive / "_DAT", ec)) {
        std::string name = entry.path().filename().string();
        for (char& ch : name)
            ch = (char)std::tolower((unsigned char)ch);
        if (name == "saved.icn")
            return entry.path();
    }
    return std::nullopt;
}

std::optional<std::string> LauncherTest::SavedIcon() const
{
    std::optional<fs::path> path = SavedIconPath();
    if (!path)
        return std::nullopt;
    return testsupport::ReadFileBytes(*path);
}

void LauncherTest::RemoveSavedIcon() const
{
    if (std::optional<fs::path> path = SavedIconPath())
        fs::remove(*path);
}

std::optional<lxsim::Lcd> LauncherTest::Screen(const std::string& pbmName) const
{
    return common::ReadPbm(root / pbmName);
}

} // namespace e2e
