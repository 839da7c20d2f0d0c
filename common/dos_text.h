// The palmtop's texts on the host. Names and paths in APPMGR.DAT are bytes of code page 437,
// the palmtop's character set; the host speaks UTF-8. Here they are turned into what each
// place needs: a terminal line (control characters escaped, so a name can never move the
// cursor or change colours), a JSON string, a manifest's UTF-8, and back into bytes.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common
{

// The name as the list shows it: each '&' that marks the hot letter dropped ("&&" is one '&').
std::string ShownName(std::string_view raw);

// Code page 437 bytes for a terminal line: UTF-8, each control byte (00h-1Fh, 7Fh) as \xHH.
std::string TerminalText(std::string_view dos);
// An application's name on a terminal line: as the list shows it, escaped, "(no name)" for none.
std::string PrintedName(std::string_view raw);
// UTF-8 text from elsewhere (a manifest, a command line) for a terminal line: control
// characters (C0, DEL and C1) and bytes that are not UTF-8 as \xHH.
std::string TerminalUtf8(std::string_view utf8);

// A JSON string literal (quotes included) of code page 437 bytes: the characters they stand
// for, control bytes as \u00XX escapes.
std::string JsonDosText(std::string_view dos);
// The same for a host text such as a path: UTF-8 as it is, a byte that is not UTF-8 as U+FFFD.
std::string JsonUtf8(std::string_view utf8);
// The bytes as upper-case hex digits, two a byte.
std::string HexBytes(std::string_view bytes);

// Code page 437 bytes as UTF-8 text (for a manifest, or to compare with what a user typed):
// control bytes as the code page's own pictures for them (01h a smiling face, 1Bh a left
// arrow, ...), which DosFromUtf8 reads back.
std::string Utf8FromDos(std::string_view dos);

// UTF-8 text as code page 437 bytes. A character the code page lacks, a NUL or a byte that
// is not UTF-8 gives null, with the character's position (0 for the first) and the reason.
std::optional<std::string> DosFromUtf8(std::string_view utf8, size_t& badCharacter,
                                       std::string& why);

} // namespace common
