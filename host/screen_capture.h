// Screenshots of a run: one file per wait for a key (--shots) and the screen at the last
// wait (--screenshot), written however the run ends.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include "host/options.h"
#include "lxsim/lcd.h"

namespace host
{

class ScreenCapture
{
  public:
    // name: the program's, which starts the lines on a file that cannot be written.
    ScreenCapture(std::string name, std::optional<std::filesystem::path> shotsDir,
                  ShotFormat format, std::optional<std::filesystem::path> screenshot);

    // Makes the shots folder; false (with a line on stderr) when it cannot be made.
    bool Prepare();
    // The program waits for a key: write the next shot and remember the screen.
    void OnWait(const lxsim::Lcd& lcd);
    // The run ends: write the screenshot of the last wait, or of the screen as it is when
    // the program never waited. Only the first call writes. False when any shot of the
    // run could not be written.
    bool Finish(const lxsim::Lcd& lcd);

    int shotsWritten() const { return shotCount_; }

  private:
    std::string name_;
    std::optional<std::filesystem::path> shotsDir_;
    ShotFormat format_;
    std::optional<std::filesystem::path> screenshot_;
    std::optional<lxsim::Lcd> lastWait_;
    int shotCount_ = 0;
    bool finished_ = false;
    bool failed_ = false; // a shot could not be written
};

} // namespace host
