// Folders of the emulated DOS on the host folders that stand for the drives. A listing is
// the folder read afresh at every call, its DOS names sorted, and the search's place kept in
// the program's own record as a count of names answered, so that a search needs no host
// resource and nothing is left open when a program stops half-way, as with DOS's transfer
// area. Each name is mapped as DosOpen maps it, so a listing shows exactly the entries a
// program can open: one entry for names that differ only in case, no link that leads
// outside the drive, no FIFO or device, no host name that is no DOS name.
#include "lxsim/dos_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lxsim/machine.h"

namespace lxsim
{

namespace fs = std::filesystem;

namespace
{

void Fail(Machine& machine, const fs::path& hostPath, int error)
{
    machine.dosRecord.lastFailure = DosFailure{hostPath, error};
}

std::optional<fs::path> MapPath(Machine& machine, const std::string& dosPath)
{
    auto host = machine.MapDos(dosPath);
    if (!host)
        Fail(machine, {}, ENOENT);
    return host;
}

bool IsDriveRoot(const Machine& machine, const fs::path& host)
{
    std::error_code ec;
    if (fs::equivalent(host, machine.drive.root(), ec))
        return true;
    for (const Drive& other : machine.otherDrives)
        if (fs::equivalent(host, other.root(), ec))
            return true;
    return false;
}

// Characters DOS takes in a name besides letters, digits and the bytes above 127.
bool IsNameChar(unsigned char c)
{
    return c >= 128 || std::isalnum(c) || std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Where the folder part of a DOS path ends: after its last separator or its drive's colon.
size_t NameStart(const std::string& dosPath)
{
    size_t at = dosPath.find_last_of("\\/:");
    return at == std::string::npos ? 0 : at + 1;
}

// The DOS date and time of a host time, clamped to what DOS can hold (1980 to 2107).
void PackTime(time_t when, uint16_t& date, uint16_t& time)
{
    struct tm local {
    };
    if (!localtime_r(&when, &local) || local.tm_year < 80) {
        date = (1 << 5) | 1; // 1 January 1980
        time = 0;
        return;
    }
    if (local.tm_year > 207) {
        date = (uint16_t)((127 << 9) | (12 << 5) | 31);
        time = (uint16_t)((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = (uint16_t)(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    time = (uint16_t)((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

// One search's pattern taken apart: the DOS folder (as given, with its separator) and the
// name pattern's form.
struct Search {
    Machine& machine;
    std::string folderDos;
    fs::path folderHost;
    char form[11];
    bool root = false;
};

// DOS_FOUND when the search can go on, else what the call answers.
int Prepare(const char* pattern, Search& search)
{
    Machine& machine = search.machine;
    if (!pattern)
        return vor::DOS_NO_PATH;
    if (std::strlen(pattern) >= vor::DOS_PATH_MAX) {
        Fail(machine, {}, ENAMETOOLONG);
        return vor::DOS_NO_PATH;
    }
    std::string given = pattern;
    size_t nameAt = NameStart(given);
    search.folderDos = given.substr(0, nameAt);
    if (search.folderDos.find_first_of("*?") != std::string::npos) {
        Fail(machine, {}, ENOENT); // DOS takes wildcards in the last part only
        return vor::DOS_NO_PATH;
    }
    auto folder = MapPath(machine, search.folderDos.empty() ? "\\" : search.folderDos);
    if (!folder)
        return vor::DOS_NO_PATH;
    std::error_code ec;
    if (!fs::is_directory(*folder, ec)) {
        Fail(machine, *folder, ec ? ec.value() : ENOTDIR);
        return vor::DOS_NO_PATH;
    }
    search.folderHost = *folder;
    search.root = IsDriveRoot(machine, *folder);
    if (nameAt == given.size() || !DosNameForm(given.substr(nameAt), true, search.form))
        return vor::DOS_NO_MORE;
    return vor::DOS_FOUND;
}

// The names a search may answer, in their order: "." and ".." first (in a folder other than
// the root, when folders are asked for), then the DOS names of the folder's entries that
// match, in upper case, each once, sorted.
std::vector<std::string> Candidates(const Search& search, uint8_t attributes)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(search.folderHost, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        char form[11];
        if (!DosNameForm(name, false, form) || !DosFormMatches(search.form, form))
            continue;
        for (char& c : name)
            c = (char)std::toupper((unsigned char)c);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (!search.root && (attributes & vor::DOS_ATTR_FOLDER))
        for (const char* dots : {"..", "."}) {
            char form[11];
            DosNameForm(dots, false, form);
            if (DosFormMatches(search.form, form))
                names.insert(names.begin(), dots);
        }
    return names;
}

// Fills found with the entry name, when the search lists it: what the program would open by
// that name is a regular file, or a folder that was asked for.
bool Describe(const Search& search, const std::string& name, uint8_t attributes,
              vor::DosFindData* found)
{
    std::optional<fs::path> host;
    if (name == ".")
        host = search.folderHost;
    else if (name == "..")
        host = search.folderHost.parent_path();
    else
        host = search.machine.MapDos(search.folderDos + name);
    struct stat info;
    if (!host || stat(host->c_str(), &info) != 0)
        return false;
    bool folder = S_ISDIR(info.st_mode);
    if (folder ? !(attributes & vor::DOS_ATTR_FOLDER) : !S_ISREG(info.st_mode))
        return false;
    bool readOnly = !folder && ((info.st_mode & S_IWUSR) == 0 || access(host->c_str(), W_OK) != 0);
    std::memset(found->name, 0, sizeof found->name);
    std::memcpy(found->name, name.c_str(), name.size());
    found->attributes =
        (uint8_t)((folder ? vor::DOS_ATTR_FOLDER : 0) | (readOnly ? vor::DOS_ATTR_READ_ONLY : 0));
    found->size = folder ? 0 : (uint32_t)std::min<uint64_t>((uint64_t)info.st_size, 0xFFFFFFFFu);
    PackTime(info.st_mtime, found->date, found->time);
    return true;
}

// The first entry from found->next on that the search lists.
int Continue(Machine& machine, vor::DosFindData* found)
{
    Search search{machine, {}, {}, {}, false};
    int ready = Prepare(found->pattern, search);
    if (ready != vor::DOS_FOUND)
        return ready;
    std::vector<std::string> names = Candidates(search, found->searchAttributes);
    for (size_t i = found->next; i < names.size(); ++i)
        if (Describe(search, names[i], found->searchAttributes, found)) {
            found->next = (uint16_t)(i + 1);
            return vor::DOS_FOUND;
        }
    found->next = (uint16_t)std::min<size_t>(names.size(), 0xFFFF);
    return vor::DOS_NO_MORE;
}

} // namespace

bool DosNameForm(std::string_view name, bool wildcards, char form[11])
{
    std::memset(form, ' ', 11);
    if (name == "." || name == "..") {
        std::memcpy(form, name.data(), name.size());
        return true;
    }
    size_t dot = name.find('.');
    std::string_view parts[2] = {name.substr(0, dot), dot == std::string_view::npos
                                                          ? std::string_view()
                                                          : name.substr(dot + 1)};
    const size_t widths[2] = {8, 3};
    for (int p = 0; p < 2; ++p) {
        char* out = form + (p == 0 ? 0 : 8);
        std::string_view part = parts[p];
        if (!wildcards && (part.size() > widths[p] || (p == 0 && part.empty()) ||
                           (p == 1 && dot != std::string_view::npos && part.empty())))
            return false;
        for (size_t i = 0; i < part.size() && i < widths[p]; ++i) {
            unsigned char c = (unsigned char)part[i];
            if (wildcards && c == '*') {
                std::memset(out + i, '?', widths[p] - i);
                break;
            }
            if (!(wildcards && c == '?') && !IsNameChar(c))
                return false;
            out[i] = (char)std::toupper(c);
        }
    }
    return true;
}

bool DosFormMatches(const char pattern[11], const char name[11])
{
    for (int i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    return true;
}

namespace folders
{

int FindFirst(void* context, const char* pattern, uint8_t attributes, vor::DosFindData* found)
{
    if (!pattern || !found)
        return vor::DOS_NO_PATH;
    if (std::strlen(pattern) >= vor::DOS_PATH_MAX) {
        Fail(MachineOf(context), {}, ENAMETOOLONG);
        return vor::DOS_NO_PATH;
    }
    std::memset(found, 0, sizeof *found);
    std::strcpy(found->pattern, pattern);
    found->searchAttributes = attributes;
    return Continue(MachineOf(context), found);
}

int FindNext(void* context, vor::DosFindData* found)
{
    if (!found || !std::memchr(found->pattern, '\0', sizeof found->pattern))
        return vor::DOS_NO_PATH;
    return Continue(MachineOf(context), found);
}

int MakeFolder(void* context, const char* dosPath)
{
    if (!dosPath)
        return -1;
    Machine& machine = MachineOf(context);
    std::string given = dosPath;
    std::string name = given.substr(NameStart(given));
    char form[11];
    if (name == "." || name == ".." || !DosNameForm(name, false, form)) {
        Fail(machine, {}, EINVAL);
        return -1;
    }
    auto host = MapPath(machine, given);
    if (!host)
        return -1;
    if (::mkdir(host->c_str(), 0777) != 0) {
        Fail(machine, *host, errno);
        return -1;
    }
    // The new name on the disk before the answer, as a rename's is.
    int fd = ::open(host->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
    return 0;
}

int RemoveFolder(void* context, const char* dosPath)
{
    if (!dosPath)
        return -1;
    Machine& machine = MachineOf(context);
    auto host = MapPath(machine, dosPath);
    if (!host)
        return -1;
    if (IsDriveRoot(machine, *host)) {
        Fail(machine, *host, EBUSY);
        return -1;
    }
    if (::rmdir(host->c_str()) != 0) { // folders only, and only empty ones
        Fail(machine, *host, errno);
        return -1;
    }
    return 0;
}

} // namespace folders

} // namespace lxsim
