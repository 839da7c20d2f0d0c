// The emulated system services (interrupt 7Eh): the interrupt vector entries, the task
// table of 62-byte records, and a clipboard with one clip of named representations.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "seam/sysgate.h"

namespace lxsim
{

enum class VectorState { Installed, Absent, BareIret };

struct Task {
    uint16_t hotKey;
    uint8_t state; // 0 closed, 1 active, 2 suspended, 4 exiting, 8 yielding
};

class Clipboard
{
  public:
    std::string owner;
    std::map<std::string, std::string> representations;
    bool available = true; // false: 4701h refuses to open it
    bool open = false;
    std::optional<std::string> writing; // the representation 4705h began, until 4706h

    // A clip holds at most 8 KB over all its representations: an append that would pass
    // that is refused whole. Names are at most 40 characters. One read moves at most
    // 1024 bytes, never past the representation's end.
    void SetText(const std::string& text); // a clip owned by the host holding "TEXT"
    std::optional<std::string> Text() const;
};

class SystemServices
{
  public:
    static constexpr int kTaskRecords = 30;

    VectorState vectors = VectorState::Installed;
    Clipboard clipboard;
    std::vector<uint16_t> calls; // every service number asked, in order

    void SetTasks(const std::vector<Task>& tasks); // the built-in applications are not added
    uint16_t taskCount = 0;
    uint8_t taskTable[kTaskRecords * vor::TASK_RECORD_SIZE] = {};

    // One service; every number asked is recorded in calls. Clipboard services other than
    // 4701h refuse while the clipboard is not open. Unknown services answer AX = FFFFh.
    vor::SysAnswer Call(uint16_t service, const vor::SysArg* args, int count);
    // Entries 7Eh and 7Fh as the vector state says (Installed: non-zero, first byte FAh;
    // BareIret: non-zero, first byte CFh; Absent: 0000:0000); every other vector 0000:0000.
    vor::IntVector Vector(uint8_t vector) const;
};

} // namespace lxsim
