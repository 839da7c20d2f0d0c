// The standard file dialog: a folder's files in a list (filtered by a pattern such as
// "*.ICN"), its folders and the drives to move through, the path in an edit field, and open
// and save-as modes, the latter asking before it replaces a file.
#pragma once
#include <stdint.h>
#include "dialog/dialog.h"

namespace vor
{

/// What the file dialog is for.
enum : int16_t {
    FILE_DIALOG_OPEN = 0, ///< a file to read: only a file that exists is chosen
    FILE_DIALOG_SAVE =
        1, ///< a file to write: a new name, or an existing file once the user agrees to replace it
};

/// What FileDialog answers.
enum : int16_t {
    FILE_DIALOG_CHOSEN = 1,    ///< a file was chosen: its path is in the caller's buffer
    FILE_DIALOG_CANCELLED = 0, ///< Esc, F9 or Cancel: the buffer is as it was
    FILE_DIALOG_NO_MEMORY =
        -1 ///< the dialog could not be made (the memory calls gave up); nothing shown
};

/// Its limits: the longest path it takes or answers (as DOS's), and how many folders,
/// files and drives its list shows at the most (the rest of a larger folder is left out).
enum { FILE_DIALOG_PATH_MAX = 80, FILE_DIALOG_MAX_LINES = 400 };

/// The file dialog's own dialog record, filled before every run; not for programs (tests
/// read its list while it runs: item 1).
extern Dialog FileDialogRecord;
/// The file dialog's records back at their load-time values (for tests).
void FileDialogReset();

/// @brief Shows the standard file dialog centred on the screen and runs it to its end.
///
/// The list shows the folder's subfolders as "[NAME]" (with "[..]" to the parent, in any
/// folder but a drive's root), then its files that match pattern (DOS's wildcards, as
/// DosFindFirst takes them; null or "" gives "*.*"), in the order of their names, then the
/// drives as "[-C-]". Its label names the folder and the pattern. Moving through the files
/// puts the file's path into the edit field above; Enter on a folder or a drive goes there,
/// Enter on a file chooses it. The edit field takes a path or a name typed (a name, or a
/// path without a drive, is taken in the folder shown): the default button (Enter) goes to
/// a folder or drive it names ("..", "D:", "C:\ICONS"), takes it as the new pattern when it
/// holds '*' or '?', and otherwise chooses that file. In FILE_DIALOG_OPEN mode a file that
/// does not exist is refused with a message box, and the dialog goes on; in
/// FILE_DIALOG_SAVE mode a file that exists is replaced only after a message box asked
/// (Replace / Back), and a name whose folder does not exist is refused. The chosen path is
/// in upper case, as the folder listing gives names.
///
/// @param mode FILE_DIALOG_OPEN or FILE_DIALOG_SAVE
/// @param title the window's title; null gives "Open" or "Save as"
/// @param pattern the files listed, such as "*.ICN"; null or "" for "*.*"
/// @param path in: where to start, a file's path (its folder is listed, its name is in the
/// edit field) or a folder's ending in '\\'; null, "" or a path whose folder cannot be
/// listed starts in C:'s root. Out: the chosen file's full DOS path, when FILE_DIALOG_CHOSEN
/// @param room bytes of path, the terminator included; a chosen path that does not fit is
/// refused with a message box
/// @return FILE_DIALOG_CHOSEN, FILE_DIALOG_CANCELLED or FILE_DIALOG_NO_MEMORY; the screen
/// under the dialog is put back, and nothing it allocated stays held.
int16_t FileDialog(int16_t mode, const char* title, const char* pattern, char* path, uint16_t room);

} // namespace vor
