// glyfkeep pack: an APPMGR.DAT from a manifest (host/manifest.h), through the one writer of
// the format. A manifest that cannot be read whole is refused, never taken for an empty one.
#include <cstdio>

#include "common/counted.h"
#include "workshop/icon_files.h"
#include "workshop/workshop.h"
#include "workshop/manifest.h"

namespace workshop
{

int RunPack(const PackRequest& request)
{
    std::string error;
    std::optional<appmgr::Description> description = ReadManifest(request.manifest, error);
    if (!description) {
        WorkshopError("pack", error);
        return WORKSHOP_REFUSED;
    }
    std::optional<std::vector<uint8_t>> bytes = appmgr::Build(*description, error);
    if (!bytes) {
        WorkshopError("pack", request.manifest.string() + ": " + error);
        return WORKSHOP_REFUSED;
    }
    if (!common::WriteFileWhole(request.out, request.force, error, [&](FILE* out) {
            return std::fwrite(bytes->data(), bytes->size(), 1, out) == 1;
        })) {
        WorkshopError("pack", error);
        return WORKSHOP_REFUSED;
    }
    WorkshopReport("pack",
                   "wrote " + common::OutputName(request.out) + " (" +
                       common::Counted((long long)description->apps.size(), "application") + ", " +
                       common::Counted((long long)description->pictures.size(), "icon record") +
                       ", " + std::to_string(bytes->size()) + " bytes)");
    return WORKSHOP_DONE;
}

} // namespace workshop
