// Files for the picker's drive made in the test: APPMGR.DAT from a few applications and
// icon records, icons with a pattern of their own, and reading back what a run left.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace reliability
{

using Bytes = std::string;

struct App {
    std::string name;
    int16_t iconRef; // >= 0 a built-in icon, -1 - j icon record j
};

Bytes IconBytes(int seed); // a 44 x 32 icon, padding bits clear
// The head (count = apps.size() unless given), 38 slots of which the apps fill the first,
// then the icon records.
Bytes AppmgrBytes(const std::vector<App>& apps, const std::vector<Bytes>& icons);

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
std::optional<Bytes> ReadBytes(const std::filesystem::path& path); // null when no such file
std::set<std::string> Names(const std::filesystem::path& folder);  // entries, any kind

// A fresh temporary folder holding a drive with an empty _DAT; removed with the object.
class TempDrive
{
  public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    std::filesystem::path root;
    std::filesystem::path dat() const { return root / "_DAT"; }
};

} // namespace reliability
