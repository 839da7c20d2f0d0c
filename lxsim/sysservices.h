// The emulated system services (interrupt 7Eh): the interrupt vector entries, the task
// table of 62-byte records, and a clipboard with one clip of named representations.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "platform/sysgate.h"

namespace lxsim {

enum class VectorState { Installed, Absent, BareIret };

struct Task {
    uint16_t hotKey;
    uint8_t state; // 0 closed, 1 active, 2 suspended, 4 exiting, 8 yielding
};

class Clipboard {
public:
    std::string owner;
    std::map<std::string, std::string> representations;
    bool available = true; // false: 4701h refuses to open it
    bool open = false;

    void SetText(const std::string& text); // a clip owned by the host holding "TEXT"
    std::optional<std::string> Text() const;
};

class SystemServices {
public:
    static constexpr int kTaskRecords = 30;
    static constexpr int kTaskRecordSize = 62;

    VectorState vectors = VectorState::Installed;
    Clipboard clipboard;
    std::vector<uint16_t> calls; // every service number asked, in order

    void SetTasks(const std::vector<Task>& tasks); // the built-in applications are not added
    uint16_t taskCount = 0;
    uint8_t taskTable[kTaskRecords * kTaskRecordSize] = {};

    vor::SysAnswer Call(uint16_t service, const vor::SysArg* args, int count);
    vor::IntVector Vector(uint8_t vector) const;
};

} // namespace lxsim
