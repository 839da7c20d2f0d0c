// Writes the screenshots a run asked for; each file that cannot be written is reported on
// stderr and does not stop the run.
#include "host/screen_capture.h"

#include <cstdio>

#include "common/image_io.h"

namespace host
{

// Keeps two independent outputs: numbered shots in shotsDir_, and one screenshot_ file for the end
// of the run. Prepare has to come before the first OnWait, which writes into the folder without
// creating it. OnWait also keeps a copy of the LCD, and Finish writes that copy. A failed write is
// remembered in failed_, which decides what Finish returns.
ScreenCapture::ScreenCapture(std::string name, std::optional<std::filesystem::path> shotsDir,
                             ShotFormat format, std::optional<std::filesystem::path> screenshot)
    : name_(std::move(name)), shotsDir_(std::move(shotsDir)), format_(format),
      screenshot_(std::move(screenshot))
{
}

bool ScreenCapture::Prepare()
{
    if (!shotsDir_)
        return true;
    std::error_code ec;
    std::filesystem::create_directories(*shotsDir_, ec);
    // This test decides, not ec from the call above: an existing folder passes, a regular file of
    // that name fails.
    if (!std::filesystem::is_directory(*shotsDir_, ec)) {
        std::fprintf(stderr, "%s: cannot make the shots folder %s\n", name_.c_str(),
                     shotsDir_->c_str());
        return false;
    }
    return true;
}

void ScreenCapture::OnWait(const lxsim::Lcd& lcd)
{
    if (screenshot_)
        lastWait_ = lcd;
    if (!shotsDir_)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "%03d.%s", shotCount_,
                  format_ == ShotFormat::Pbm ? "pbm" : "png");
    std::filesystem::path file = *shotsDir_ / name;
    bool written =
        format_ == ShotFormat::Pbm ? common::WritePbm(lcd, file) : common::WritePng(lcd, file);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", name_.c_str(), file.c_str());
        failed_ = true;
    }
    // A failed shot uses up its number too, so after a failed 004.png comes 005.png.
    ++shotCount_;
}

bool ScreenCapture::Finish(const lxsim::Lcd& lcd)
{
    if (finished_ || !screenshot_)
        return !failed_;
    finished_ = true;
    if (!common::WriteScreenshot(lastWait_ ? *lastWait_ : lcd, *screenshot_)) {
        std::fprintf(stderr, "%s: cannot write %s\n", name_.c_str(), screenshot_->c_str());
        failed_ = true;
    }
    return !failed_;
}

} // namespace host
