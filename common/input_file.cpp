// Reading an input file whole: opened without blocking and checked to be a regular file
// before a byte is read, or the standard input read to its end.
#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host
{

namespace
{

std::string OpenProblem(int error)
{
    return error == ENOENT ? "there is no such file"
                           : std::string("cannot be read: ") + std::strerror(error);
}

std::string TypeProblem(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    return "";
}

std::string TooLarge(size_t limit)
{
    return "it is larger than " + (limit % (1 << 20) == 0 ? std::to_string(limit >> 20) + " MiB"
                                                          : std::to_string(limit) + " bytes");
}

// Everything the descriptor gives up to its end, or null past limit or on a read error.
std::optional<std::string> ReadToEnd(int fd, size_t limit, std::string& error)
{
    std::string bytes;
    char block[65536];
    for (;;) {
        ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = OpenProblem(errno);
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
        if (bytes.size() + (size_t)got > limit) {
            error = TooLarge(limit);
            return std::nullopt;
        }
        bytes.append(block, (size_t)got);
    }
}

} // namespace

bool IsStandardInput(const std::filesystem::path& file)
{
    return file == "-";
}

std::string InputProblem(const std::filesystem::path& file)
{
    struct stat info;
    if (::stat(file.c_str(), &info) != 0)
        return OpenProblem(errno);
    std::string problem = TypeProblem(info);
    if (!problem.empty())
        return problem;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenProblem(errno);
    ::close(fd);
    return "";
}

std::optional<std::string> ReadInputFile(const std::filesystem::path& file, size_t limit,
                                         std::string& error)
{
    if (IsStandardInput(file))
        return ReadToEnd(STDIN_FILENO, limit, error);
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = OpenProblem(errno);
        return std::nullopt;
    }
    struct stat info;
    std::optional<std::string> bytes;
    error = ::fstat(fd, &info) != 0 ? OpenProblem(errno) : TypeProblem(info);
    if (error.empty() && (uintmax_t)info.st_size > limit)
        error = TooLarge(limit);
    if (error.empty())
        bytes = ReadToEnd(fd, limit, error);
    ::close(fd);
    return bytes;
}

std::string InputName(const std::filesystem::path& file)
{
    return IsStandardInput(file) ? "the standard input" : file.string();
}

} // namespace host
