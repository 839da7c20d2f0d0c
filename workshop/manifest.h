// The manifest of glyfkeep pack and unpack: an APPMGR.DAT as UTF-8 text, one application a
// line, and the few lines that say what no application line holds.
//
//   NAME | PROGRAM | ICON [| ARGUMENTS [| WORDS]]   one application, in slot order
//   head N            the word at file offset 0
//   count N           the entry count word, when it is not the number of applications
//   record FILE       the next icon record, from FILE (an .ICN is taken as its 200 bytes)
//   bytes OFFSET HEX  bytes laid over the file last (what follows a text's terminator, ...)
//
// ICON is a built-in icon's number (0-20), an .ICN, PNG or PBM file (beside the manifest when
// not absolute; each file is one record, however many lines name it), or '-' when WORDS
// gives the stored word as icon=N. WORDS are key=N pairs: word2, word4, word6 (the slot's
// words), alt (the alternate icon reference), icon. A field in double quotes keeps its
// blanks and '|' ("" inside is one quote). Texts are code page 437 characters; blank lines
// and lines that begin with '#' are skipped.
#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "workshop/appmgr_writer.h"

namespace workshop
{

constexpr size_t kManifestLineLimit = 4096;     // bytes of one line
constexpr size_t kManifestSizeLimit = 16 << 20; // bytes of the whole manifest

// Files the reader takes from here rather than from the disk (by the path it would open).
using PendingFiles = std::map<std::filesystem::path, std::string>;

// The description a manifest gives: the file (a pipe too, or "-" the standard input) read
// whole. Errors read "MANIFEST:LINE[:COLUMN]: why".
std::optional<appmgr::Description> ReadManifest(const std::filesystem::path& manifest,
                                                std::string& error);
std::optional<appmgr::Description> ParseManifest(std::string_view text,
                                                 const std::filesystem::path& manifest,
                                                 const PendingFiles& pending, std::string& error);

// A text field for a manifest line from code page 437 bytes: quoted when blanks at its ends,
// a '|', a leading quote or '#' or emptiness would otherwise change what it reads as.
std::string ManifestField(std::string_view dos);

} // namespace workshop
