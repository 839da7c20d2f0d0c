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

// Writes whole files, one after another, and syncs each folder it wrote into once, at Finish
// (an export of many files into one folder costs one folder sync). The temporary that is
// being written is removed when SIGINT, SIGTERM or SIGHUP ends the process. A replaced
// file's permissions go to the file that takes its place.
class WholeFileWriter
{
  public:
    WholeFileWriter() = default;
    ~WholeFileWriter(); // syncs what Finish has not (its failure then goes unreported)
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Writes file through write. Without replace the file takes a name that no entry has
    // (one made meanwhile is not replaced either); with replace it takes the place of a
    // regular file only, never of a link, FIFO, device or folder. "-" is the standard
    // output, written straight. False with the reason in error (the caller names the file)
    // when nothing was written; every file is then as it was.
    bool Write(const std::filesystem::path& file, bool replace, std::string& error,
               const std::function<bool(std::FILE*)>& write);
    // Syncs the folders written into so that the new names survive a power loss. False with
    // the folder and the reason in error: the files are in place but may not be on the disk.
    bool Finish(std::string& error);

  private:
    std::vector<std::filesystem::path> unsyncedFolders_;
};

// The file as a message names it: "-" is "the standard output".
std::string OutputName(const std::filesystem::path& file);

// One file through a writer of its own: Write, then Finish.
bool WriteFileWhole(const std::filesystem::path& file, bool replace, std::string& error,
                    const std::function<bool(std::FILE*)>& write);

} // namespace host
