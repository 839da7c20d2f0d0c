// The temporary copy: a new file of its own under the temporary folder, written whole through
// the workshop's one writer, removed when the copy goes.
#include "workshop/temporary_copy.h"

#include <unistd.h>

#include <cstdio>

#include "workshop/icon_files.h"

namespace workshop
{

TemporaryCopy::TemporaryCopy(const std::string& bytes, std::string& error)
{
    static int made = 0; // a name of its own for each copy a run makes
    std::error_code ec;
    std::filesystem::path file =
        std::filesystem::temp_directory_path(ec) /
        ("glyfkeep-stdin-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::string why;
    if (!ec && common::WriteFileWhole(file, false, why, [&](FILE* out) {
            return bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, out) == 1;
        }))
        path_ = file;
    else
        error = "cannot keep the standard input: " + (ec ? ec.message() : why);
}

TemporaryCopy::~TemporaryCopy()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove(path_, ec);
}

} // namespace workshop
