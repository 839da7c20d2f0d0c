// Why an APPMGR.DAT cannot be loaded, seen from the host: the file's kind, whether it can be
// read, and whether its length is one the application manager writes.
#include "common/appmgr_problem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "appdata/apptable.h"
#include "appdata/bitmap.h"

namespace host
{

namespace fs = std::filesystem;

namespace
{

const char kAppmgrPath[] = "C:\\_DAT\\APPMGR.DAT";

} // namespace

std::string AppmgrLengthProblem(uintmax_t length)
{
    uintmax_t head = vor::APP_ICONS_OFFSET, record = vor::ICON_SIZE;
    uintmax_t most = (vor::APP_TABLE_ROOM - head) / record;
    if (length >= head && length <= head + most * record && (length - head) % record == 0)
        return "";
    return "its length is " + std::to_string(length) + " bytes; an APPMGR.DAT is " +
           std::to_string(head) + " bytes and " + std::to_string(record) +
           " more for each icon record, at most " + std::to_string(most) + " (" +
           std::to_string(head) + ", " + std::to_string(head + record) + ", ... " +
           std::to_string(head + most * record) + " bytes)";
}

std::string AppmgrProblem(const lxsim::Machine& machine)
{
    auto host = machine.drive.Map(kAppmgrPath);
    if (!host)
        return std::string(kAppmgrPath) + " leads outside the drive " +
               machine.drive.root().string();
    return AppmgrProblemAt(*host);
}

std::string AppmgrProblemAt(const fs::path& file)
{
    const fs::path* host = &file;
    std::string path = host->string() + ": ";
    struct stat info;
    if (stat(host->c_str(), &info) != 0)
        return path + (errno == ENOENT ? "there is no such file" : std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return path + "it is a folder";
    if (!S_ISREG(info.st_mode))
        return path + "it is not a regular file";
    int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return path + "cannot be read: " + std::strerror(errno);
    ::close(fd);
    std::string length = AppmgrLengthProblem((uintmax_t)info.st_size);
    return path + (length.empty() ? "it cannot be loaded" : length);
}

} // namespace host
