// Reading an input file whole: opened without blocking and checked to be a regular file (or
// a pipe, when one is taken) before a byte is read, or the standard input read to its end
// once and kept for every later read.
#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace common
{

namespace
{

std::string OpenProblem(int error)
{
    return error == ENOENT ? "there is no such file"
                           : std::string("cannot be read: ") + std::strerror(error);
}

std::string TypeProblem(const struct stat& info, Pipes pipes)
{
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode) && !(pipes == Pipes::Read && S_ISFIFO(info.st_mode)))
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

// The standard input as the run first read it. It can be read only once, and "-" names one
// file however often a command looks at it (list - -, unpack's loader and then its bytes).
struct StandardInputRead {
    bool done = false;
    std::optional<std::string> bytes;
    std::string error; // when bytes is null
};

std::optional<std::string> ReadStandardInput(size_t limit, std::string& error)
{
    static StandardInputRead input;
    if (!input.done) {
        input.bytes = ReadToEnd(STDIN_FILENO, limit, input.error);
        input.done = true;
    }
    if (input.bytes && input.bytes->size() > limit) {
        error = TooLarge(limit);
        return std::nullopt;
    }
    if (!input.bytes)
        error = input.error;
    return input.bytes;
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
    std::string problem = TypeProblem(info, Pipes::Refused);
    if (!problem.empty())
        return problem;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return OpenProblem(errno);
    ::close(fd);
    return "";
}

std::optional<std::string> ReadInputFile(const std::filesystem::path& file, size_t limit,
                                         std::string& error, Pipes pipes)
{
    if (IsStandardInput(file))
        return ReadStandardInput(limit, error);
    // Not blocking: opening a FIFO would otherwise wait for a writer. A FIFO that is to be
    // read is opened blocking, so that its writer is waited for: a read before it has opened
    // the FIFO would see an empty file.
    struct stat named;
    bool pipe =
        pipes == Pipes::Read && ::stat(file.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (pipe ? 0 : O_NONBLOCK));
    if (fd < 0) {
        error = OpenProblem(errno);
        return std::nullopt;
    }
    struct stat info;
    std::optional<std::string> bytes;
    // A FIFO is taken only as the one its name showed, opened blocking.
    error = ::fstat(fd, &info) != 0 ? OpenProblem(errno)
                                    : TypeProblem(info, pipe ? Pipes::Read : Pipes::Refused);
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

} // namespace common
