// DOS path mapping for one drive: drive letter and separators, '.' and '..' resolved
// inside the drive, each part matched case-insensitively against the host folder.
#include "lxsim/drive.h"

#include "lxsim/ascii.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace lxsim
{

namespace
{

bool IsUpperCase(const std::string& name)
{
    return std::none_of(
        name.begin(), name.end(), [](char c) { return std::islower((unsigned char)c); });
}

// The existing entry of folder whose name matches part regardless of case. When the host
// folder holds several spellings, one rule picks the same one whichever spelling is asked
// for, so reading and writing meet on one file: the upper-case spelling, as DOS names its
// files, else the first in byte order. Empty when there is none.
std::string MatchEntry(const fs::path& folder, const std::string& part)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return {};
    std::string best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!EqualNoCase(name, part))
            continue;
        bool better = best.empty() || (IsUpperCase(name) && !IsUpperCase(best)) ||
                      (IsUpperCase(name) == IsUpperCase(best) && name < best);
        if (better)
            best = name;
    }
    return best;
}

bool IsInside(const fs::path& path, const fs::path& root)
{
    auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    (void)pathIt;
    return rootEnd == root.end();
}

} // namespace

Drive::Drive(fs::path root, char letter)
    : root_(std::move(root)), letter_((char)std::toupper((unsigned char)letter))
{
}

std::optional<fs::path> Drive::Map(std::string_view dosPath) const
{
    if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        if (std::toupper((unsigned char)dosPath[0]) != letter_)
            return std::nullopt; // another drive
        dosPath.remove_prefix(2);
    }
    std::optional<std::vector<std::string>> parts = PartsOf(dosPath);
    if (!parts)
        return std::nullopt;
    return HostPathOf(*parts);
}

std::optional<std::vector<std::string>> Drive::PartsOf(std::string_view dosPath)
{
    // Every path counts from the root: the drive's current folder is its root, so "X.ICN"
    // and "\X.ICN" are one file.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= dosPath.size()) {
        size_t next = dosPath.find_first_of("\\/", pos);
        if (next == std::string_view::npos)
            next = dosPath.size();
        std::string part(dosPath.substr(pos, next - pos));
        pos = next + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return std::nullopt; // DOS would stay at the root; we refuse the path
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

std::optional<fs::path> Drive::HostPathOf(const std::vector<std::string>& parts) const
{
    // A symbolic link inside the drive may point anywhere: one that resolves outside the
    // root, or to nothing (a file created through it could land anywhere), refuses the path.
    std::error_code ec;
    fs::path realRoot = fs::weakly_canonical(root_, ec);
    if (ec)
        return std::nullopt;
    fs::path host = root_;
    bool matching = true;
    for (const std::string& part : parts) {
        std::string name = matching ? MatchEntry(host, part) : std::string();
        if (name.empty()) {
            // A part to be created, and every part after it, is named as DOS names it: in
            // upper case, so c:\_dat\saved.icn lands as SAVED.ICN beside APPMGR.DAT.
            matching = false;
            name = part;
            for (char& c : name)
                c = (char)std::toupper((unsigned char)c);
        }
        host /= name;
        if (matching && fs::is_symlink(fs::symlink_status(host, ec))) {
            fs::path target = fs::canonical(host, ec);
            if (ec || !IsInside(target, realRoot))
                return std::nullopt;
        }
    }
    fs::path realHost = fs::weakly_canonical(host, ec);
    if (ec || !IsInside(realHost, realRoot))
        return std::nullopt;
    return host;
}

} // namespace lxsim
