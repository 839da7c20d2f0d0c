// DOS paths on the emulated palmtop: a host folder stands for a drive (C:, or another
// letter). Paths map into it case-insensitively and never outside it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lxsim
{

class Drive
{
  public:
    explicit Drive(std::filesystem::path root, char letter = 'C');

    // The host path of a DOS path ("C:\_DAT\APPMGR.DAT", "c:/_dat/saved.icn", "\_DAT\X"),
    // matching existing names case-insensitively; a part that matches nothing (a file to be
    // created) is named in upper case, as DOS names it. Relative paths count from the root. Null
    // when the path is empty, names another drive letter, climbs above the root with '..', or
    // passes a symbolic link that resolves outside the root or to nothing.
    std::optional<std::filesystem::path> Map(std::string_view dosPath) const;

    const std::filesystem::path& root() const { return root_; }
    char letter() const { return letter_; } // upper case

  private:
    // The parts of a path without its drive, '.' and '..' resolved; null when '..' climbs
    // above the root.
    static std::optional<std::vector<std::string>> PartsOf(std::string_view dosPath);
    // The host path of those parts under the root, or null through a link that leads out.
    std::optional<std::filesystem::path> HostPathOf(const std::vector<std::string>& parts) const;

    std::filesystem::path root_;
    char letter_;
};

} // namespace lxsim
