// The list editor's close keys and recovery copy (glyfkeep/apps_recovery.h), the copy on the
// shared RecoveryCopy.
#include "glyfkeep/apps_recovery.h"

#include "apps/apps.h"
#include "glyfkeep/apps_launch.h"
#include "glyfkeep/recovery_copy.h"

namespace glyfkeep
{

namespace
{

// Kept at file scope because the signal handler gets no machine: PrepareAppsRecovery readies it at
// a key wait and KeepAppsRecovery uses it later.
RecoveryCopy appsCopy;

} // namespace

std::vector<uint16_t> AppsCloseKeys(const lxsim::Machine& machine)
{
    constexpr uint16_t kEsc = 0x011B;
    const uint8_t* bytes = nullptr;
    uint16_t length = 0;
    bool changed = apps::AppsUnsavedFile(&bytes, &length);
    AppsRun run = AppsRunOf(machine);
    int boxes = run.stage == apps::APPS_EDITING ? run.boxes : 0;
    if (!changed && boxes == 0)
        return {};
    // Two open boxes on a changed list give three Escs; one box on an unchanged list still gives
    // two.
    return std::vector<uint16_t>((size_t)boxes + 1, kEsc);
}

void PrepareAppsRecovery(const lxsim::Machine& machine)
{
    KeepBackupPermissions(machine);
    AppsRun run = AppsRunOf(machine);
    // The path is passed only while the list is being edited; in any other stage Prepare gets
    // null.
    appsCopy.Prepare(machine, run.stage == apps::APPS_EDITING ? run.path.c_str() : nullptr);
}

void KeepAppsRecovery(int signal)
{
    const uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!apps::AppsUnsavedFile(&bytes, &length))
        return;
    appsCopy.Keep(signal, bytes, length, {"the application list", "list", "the file"});
}

} // namespace glyfkeep
