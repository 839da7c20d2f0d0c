// The drive files of the reliability tests, written with plain streams.
#include "tests/support/drive_files.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace reliability
{

namespace
{

// Stores the low byte first, so 44 becomes 2C 00 and -1 becomes FF FF. The caller must keep at + 1
// inside the buffer, since operator[] does not check it.
void PutWord(Bytes& bytes, size_t at, int16_t value)
{
    bytes[at] = (char)(value & 0xFF);
    bytes[at + 1] = (char)((value >> 8) & 0xFF);
}

} // namespace

Bytes IconBytes(int seed)
{
    // 8 bytes of header words and 32 rows of 6 bytes make the 200.
    Bytes icon(200, '\0');
    PutWord(icon, 0, 1);
    PutWord(icon, 2, 1);
    PutWord(icon, 4, 44);
    PutWord(icon, 6, 32);
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 6; ++column) {
            uint8_t byte = (uint8_t)(row * 29 + column * 7 + seed * 53 + 1);
            // 44 pixels fill five and a half bytes, so the sixth keeps its high four bits only:
            // seed 0, row 0, column 5 gives 24h, stored as 20h.
            icon[8 + row * 6 + column] = (char)(column == 5 ? byte & 0xF0 : byte);
        }
    return icon;
}

Bytes AppmgrBytes(const std::vector<App>& apps, const std::vector<Bytes>& icons)
{
    Bytes file(4 + 38 * 115, '\0');
    PutWord(file, 2, (int16_t)apps.size());
    for (size_t i = 0; i < apps.size() && i < 38; ++i) {
        size_t slot = 4 + 115 * i;
        PutWord(file, slot, apps[i].iconRef);
        // Replaces exactly as many bytes as it inserts, so the later slots do not move; a
        // 20-letter name is cut to 15.
        file.replace(slot + 10, std::min<size_t>(apps[i].name.size(), 15), apps[i].name, 0, 15);
    }
    for (const Bytes& icon : icons)
        file += icon;
    return file;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::optional<Bytes> ReadBytes(const std::filesystem::path& path)
{
    std::error_code ec;
    // With the error code a missing path gives null instead of an exception, while an empty file
    // gives an empty string.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

TempDrive::TempDrive()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyfkeep-reliability-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern is the real folder from
    // here on.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary drive");
    root = pattern;
    std::filesystem::create_directory(dat());
}

TempDrive::~TempDrive()
{
    std::error_code ec;
    // A test may have taken rights away from _DAT, and remove_all could not empty it without them.
    // The error codes keep these calls from throwing out of the destructor.
    std::filesystem::permissions(dat(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root, ec);
}

} // namespace reliability
