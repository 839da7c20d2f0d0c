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
#include "common/input_file.h"

namespace common
{

namespace fs = std::filesystem;

namespace
{

// Builds the message from the outside in: the DOS path is mapped to a host file, InputProblem
// judges that file, and only when it finds nothing is the length tested. The first reason found is
// the one reported.
const char kAppmgrPath[] = "C:\\_DAT\\APPMGR.DAT";

} // namespace

std::string AppmgrLengthProblem(uintmax_t length)
{
    uintmax_t head = vor::APP_ICONS_OFFSET, record = vor::ICON_SIZE;
    // The division drops a partial record at the end of the room, so a valid file holds 0 to most
    // whole records after the head.
    uintmax_t most = (vor::APP_TABLE_ROOM - head) / record;
    // length >= head is tested first because the values are unsigned: length - head would wrap for
    // a shorter file.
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

// Never returns an empty string: a readable file of an accepted length still gets the general
// reason.
std::string AppmgrProblemAt(const fs::path& file)
{
    std::string path = file.string() + ": ";
    std::string problem = InputProblem(file);
    if (!problem.empty())
        return path + problem;
    std::error_code ec;
    std::string length = AppmgrLengthProblem(fs::file_size(file, ec));
    return path + (length.empty() ? "it cannot be loaded" : length);
}

} // namespace common
