// Fuzz target: pack's manifest reader on text of any kind. A manifest is refused with a
// reason or gives a description that the writer builds into a whole APPMGR.DAT (or refuses
// with a reason); a name quoted for a manifest line reads back as the same bytes. The icon
// record files a manifest names are taken from memory, so that no input reads the disk.
#include <cstdlib>
#include <string>

#include "workshop/manifest.h"

namespace
{

const std::filesystem::path kManifest = "/glyfkeep-fuzz/apps.manifest";

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const workshop::PendingFiles pending{
        {kManifest.parent_path() / "a.icn", std::string(workshop::appmgr::kIconSize, '\x55')},
        {kManifest.parent_path() / "short.icn", std::string(3, '\0')},
    };
    std::string error;
    std::optional<workshop::appmgr::Description> description =
        workshop::ParseManifest(text, kManifest, pending, error);
    Check(description.has_value() == error.empty()); // a refusal always says why
    if (description) {
        std::optional<std::vector<uint8_t>> bytes = workshop::appmgr::Build(*description, error);
        Check(bytes.has_value() == error.empty());
        if (bytes)
            Check(bytes->size() == (size_t)workshop::appmgr::kIconsOffset +
                                       description->pictures.size() * workshop::appmgr::kIconSize);
    }

    // The input's first bytes as a code page 437 name, quoted where it needs to be.
    std::string name = text.substr(0, workshop::appmgr::kNameField);
    if (name.find('\0') != std::string::npos)
        return 0;
    error.clear();
    std::optional<workshop::appmgr::Description> named =
        workshop::ParseManifest(workshop::ManifestField(name) + " | | 1\n", kManifest, {}, error);
    Check(named && named->apps.size() == 1 && named->apps[0].name == name);
    return 0;
}
