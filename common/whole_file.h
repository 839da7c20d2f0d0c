// The workshop's one writer of files: each file is written to a temporary of its own beside
// it, synced, and only then takes its name, so a killed or failed command never leaves a cut
// file under the final name and never removes or writes through anything it did not make.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace common
{

struct TemporarySlot;

// Writes whole files, all or none: Write makes each one's temporary and starts it to the
// disk, Finish syncs them all, and only then gives each its name and syncs each folder once
// (an export of many files waits for the disk about as long as for one). A name that cannot
// be given takes back every name the writer gave (a replaced file comes back), so a failure
// leaves none of the files placed. The names are given while the folders are locked, so
// that two writers into one folder never leave a mix of their files. A temporary not yet
// named is removed when SIGINT, SIGTERM or SIGHUP ends the process, or when the writer goes
// unfinished; its folder is held open, so that a folder moved meanwhile is still the one
// written, and one made read-only meanwhile is briefly made writable again to remove it. A
// replaced file's permissions go to the file that takes its place. However many files and
// folders, the writer holds a bounded number of descriptors open.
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
    // Syncs the files written, names them and syncs their folders. False when a file would
    // not sync or could not take its name (then no file has its name and every file is as it
    // was, the temporaries removed) or a folder would not sync (the files are in place but
    // may not survive a power loss): a line "FILE: reason" or "FOLDER: reason" in errors.
    bool Finish(std::vector<std::string>& errors);
    // The same with the lines joined by "; " into error.
    bool Finish(std::string& error);
    // The files that took their names, in the order they were written.
    const std::vector<std::filesystem::path>& Placed() const { return placed_; }

    // The most temporaries held open at once (fewer under a small limit of descriptors):
    // past it, those open are closed, to be opened again for their sync.
    static constexpr size_t kOpenAtMost = 64;
    // The most folders held open at once (fewer under a small limit of descriptors); a
    // command of more folders names its files without locking them.
    static constexpr size_t kFoldersOpenAtMost = 32;

  private:
    struct Folder {
        std::filesystem::path path;
        int fd;      // every call on its entries goes through it; -1 while it is closed
        size_t used; // when it was used last, to close the one used least lately
        dev_t device;
        ino_t inode;
    };
    int FolderFd(size_t folder); // the folder's descriptor, opened again when it was closed
    struct Pending {
        std::filesystem::path file;
        std::string leaf; // the file's name in its folder
        size_t folder;    // in folders_
        bool replace;
        int fd;       // the temporary's while it is open; -1 once closed
        dev_t device; // the temporary's identity, so that only it is removed
        ino_t inode;
        struct TemporarySlot* slot; // the temporary's name, for the signal handler
    };
    int FolderOf(const std::filesystem::path& file, std::string& error);
    // A temporary for file in its folder, made and taken into pending_; -1 with the error
    // when the file may not be written or no temporary can be made.
    int OpenTemporary(const std::filesystem::path& file, const std::string& leaf, size_t folder,
                      bool replace, std::string& error);
    // The temporaries open so far closed once they reach the bound on descriptors.
    void CloseTemporariesIfMany();
    bool SyncAll(std::vector<std::string>& errors);
    bool GiveNames(std::vector<std::string>& errors);
    // How a file's name was given, so that a later refusal can take it back.
    enum class Given { New, Exchanged, Replaced };
    // The file's name given to its temporary; false with the refusal when it cannot be.
    bool GiveName(Pending& p, Given& how, std::string& refused);
    // The names given taken back, newest first; false when some could not be.
    bool TakeBack(const std::vector<Given>& given);
    void Abandon();
    std::vector<Folder> folders_;
    std::vector<Pending> pending_;
    size_t open_ = 0; // pending temporaries still open
    size_t uses_ = 0; // the count behind Folder::used
    std::vector<std::filesystem::path> placed_;
};

// The file as a message names it: "-" is "the standard output".
std::string OutputName(const std::filesystem::path& file);

// One file through a writer of its own: Write, then Finish; error as Write gives it.
bool WriteFileWhole(const std::filesystem::path& file, bool replace, std::string& error,
                    const std::function<bool(std::FILE*)>& write);

} // namespace common
