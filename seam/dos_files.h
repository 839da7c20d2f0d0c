// Seam: a program's files on the palmtop's drives, as DOS offers them: open, read, write,
// seek and close a file by DOS path, rename and remove it, make a temporary of its own, list a
// folder with DOS's wildcards (find first, find next), and make and remove a folder.
// On the emulated palmtop every path lands in the host folder that stands for its drive,
// case-blind and never above it; the C library's fopen would take "C:\\X.TXT" as a host file
// of that literal name in the current folder, which is why programs use these calls.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace vor
{

/// An open file, opaque to the program; made by DosOpen or DosCreateTemp, ended by DosClose.
struct DosFile;

/// Where DosSeek counts its offset from.
enum {
    DOS_SEEK_SET = 0, ///< the file's start
    DOS_SEEK_CUR = 1, ///< the current position
    DOS_SEEK_END = 2, ///< the file's end
};

/// Opens dosPath ("C:\\NOTES\\A.TXT"; without a drive letter, on C:) with mode "rb" (to read)
/// or "wb" (made, or cut to nothing, to write); no text translation. Only a regular file
/// opens. Null on failure: no such file or folder, a folder or a device, no right to it, a
/// path above the drive's root.
DosFile* DosOpen(const char* dosPath, const char* mode);
/// A new file for writing in dosFolder ("" or "C:\\" the root), under a name that no entry
/// there has (~PPPPPNN.$$$), as DOS's "create unique file" makes one: it never opens an
/// existing entry. Its DOS path goes to path (room bytes with the terminator). Null when the
/// file cannot be made or its path does not fit.
DosFile* DosCreateTemp(const char* dosFolder, char* path, size_t room);
/// Reads up to count items of size bytes into buffer; answers the whole items read.
size_t DosRead(void* buffer, size_t size, size_t count, DosFile* file);
/// Writes count items of size bytes; answers the whole items written (fewer: failed).
size_t DosWrite(const void* buffer, size_t size, size_t count, DosFile* file);
/// Moves to offset bytes from whence (DOS_SEEK_...); 0 on success, -1 on failure.
int DosSeek(DosFile* file, long offset, int whence);
/// The position in bytes from the start; -1 on failure.
long DosTell(DosFile* file);
/// Puts what was written on the disk, as DOS's commit does; 0 on success, -1 on failure.
int DosFlush(DosFile* file);
/// Closes the file and releases it, also on failure; 0 on success, -1 when what was
/// written could not all be kept.
int DosClose(DosFile* file);
/// Renames a file, replacing the target unless it is read-only; 0 on success, -1 on failure.
int DosRename(const char* fromDosPath, const char* toDosPath);
/// Removes a file (never a folder: DosRemoveFolder); 0 on success, -1 on failure.
int DosRemove(const char* dosPath);

/// The attributes of a DOS directory entry, as DosFindFirst reports them and takes them.
enum {
    DOS_ATTR_READ_ONLY = 0x01, ///< the file may be read, not written or replaced
    DOS_ATTR_HIDDEN = 0x02,    ///< hidden (never set on the emulated drive)
    DOS_ATTR_SYSTEM = 0x04,    ///< a system file (never set on the emulated drive)
    DOS_ATTR_FOLDER = 0x10,    ///< a folder
    DOS_ATTR_ARCHIVE = 0x20,   ///< changed since the last backup (never set on the emulated drive)
};

/// The longest DOS path a search takes, its terminator included.
enum { DOS_PATH_MAX = 80 };

/// What DosFindFirst and DosFindNext answer.
enum {
    DOS_FOUND = 0,   ///< an entry was found: the record holds it
    DOS_NO_MORE = 1, ///< no (further) entry matches
    DOS_NO_PATH = -1 ///< the pattern's folder cannot be searched (missing, not a folder, too long)
};

/// @brief One entry of a folder listing, and the search it belongs to (DOS's disk transfer
/// area): the program owns the record, and a search needs nothing released when it stops.
struct DosFindData {
    char name[13];      ///< the 8.3 name in upper case ("NOTES.TXT", "_DAT", "..")
    uint8_t attributes; ///< DOS_ATTR_... bits
    uint32_t size;      ///< the length of a file in bytes (0 for a folder)
    /// The last change as DOS packs it: bits 15-9 the year since 1980, 8-5 the month (1-12),
    /// 4-0 the day (1-31); local time.
    uint16_t date;
    uint16_t time; ///< bits 15-11 the hour, 10-5 the minute, 4-0 the second divided by 2
    /// The search's own state; the program does not change it between the calls.
    char pattern[DOS_PATH_MAX];
    uint8_t searchAttributes; ///< the search's state: the attributes asked for
    uint16_t next;            ///< the search's state: the entries already answered
};

/// Starts a listing of the entries that match pattern, a DOS path whose last part may hold
/// DOS's wildcards ("C:\\NOTES\\*.TXT", "*.*", "A?.ICN"), compared as DOS does: the name and
/// the extension apart, each padded with blanks to 8 and 3 characters, '*' filling the rest of
/// its part with '?', and '?' matching any character or the padding; case-blind ("*" alone
/// matches only names without an extension; "*.*" matches every name). Files are found
/// always; folders (with "." and ".." in a folder other than the root) only when attributes
/// has DOS_ATTR_FOLDER; hidden and system files only with those bits. Names that are no DOS
/// name (longer than 8.3, with blanks or characters DOS refuses) are not listed. The entries
/// come in the order of their names. Answers DOS_FOUND with the first entry in found,
/// DOS_NO_MORE, or DOS_NO_PATH.
int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found);
/// The next entry of the search that found was filled by: DOS_FOUND, DOS_NO_MORE, or
/// DOS_NO_PATH when its folder went away.
int DosFindNext(DosFindData* found);
/// Makes the folder dosPath (its last part a DOS name, its parent an existing folder); 0 on
/// success, -1 when it exists already, its parent is missing or the name is no DOS name.
int DosMakeFolder(const char* dosPath);
/// Removes the empty folder dosPath; 0 on success, -1 when it is not empty, is not a folder,
/// or is the root of a drive.
int DosRemoveFolder(const char* dosPath);

} // namespace vor
