// A temporary file that holds bytes read from the standard input, for the toolkit's loaders,
// which read files by name.
#pragma once
#include <filesystem>
#include <string>

namespace workshop
{

// The bytes of an input that has no file (the standard input) as a temporary file, for the
// toolkit's loaders that read files by name; removed when the object goes.
class TemporaryCopy
{
  public:
    // Empty path() with the reason in error when it cannot be written.
    TemporaryCopy(const std::string& bytes, std::string& error);
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace workshop
