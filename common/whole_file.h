// The workshop's one writer of files: each file is written to a temporary of its own beside
// it, synced, and only then takes its name, so a killed or failed command never leaves a cut
// file under the final name and never removes or writes through anything it did not make.
#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace host
{

struct TemporarySlot;

// Writes whole files: Write makes each one's temporary and starts it to the disk, Finish
// syncs them all, gives each its name and syncs each folder once (an export of many files
// waits for the disk about as long as for one). A temporary not yet named is removed when
// SIGINT, SIGTERM or SIGHUP ends the process, or when the writer goes unfinished. A replaced
// file's permissions go to the file that takes its place.
class WholeFileWriter
{
  public:
    WholeFileWriter() = default;
    ~WholeFileWriter(); // removes the temporaries that Finish has not named
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Writes file through write, to take its name at Finish. Without replace the file takes
    // a name that no entry has (one made meanwhile is not replaced either); with replace it
    // takes the place of a regular file only, never of a link, FIFO, device or folder. "-"
    // is the standard output, written at once. False with "FILE: reason" in error when it
    // cannot be written; every file is then as it was.
    bool Write(const std::filesystem::path& file, bool replace, std::string& error,
               const std::function<bool(std::FILE*)>& write);
    // Syncs the files written, names them and syncs their folders. False when a file could
    // not take its name (it is left as it was, the temporary removed) or a folder would not
    // sync (the files are in place but may not survive a power loss): a line "FILE: reason"
    // or "FOLDER: reason" for each in errors.
    bool Finish(std::vector<std::string>& errors);
    // The same with the lines joined by "; " into error.
    bool Finish(std::string& error);
    // The files that took their names, in the order they were written.
    const std::vector<std::filesystem::path>& Placed() const { return placed_; }

  private:
    struct Pending {
        std::filesystem::path file, temporary, folder;
        bool replace;
        int fd;                     // the temporary's, open until it is synced
        struct TemporarySlot* slot; // where the signal handler finds the temporary
    };
    std::vector<Pending> pending_;
    std::vector<std::filesystem::path> placed_;
};

// The file as a message names it: "-" is "the standard output".
std::string OutputName(const std::filesystem::path& file);

// One file through a writer of its own: Write, then Finish; error as Write gives it.
bool WriteFileWhole(const std::filesystem::path& file, bool replace, std::string& error,
                    const std::function<bool(std::FILE*)>& write);

} // namespace host
