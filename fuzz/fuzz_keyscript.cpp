// Fuzz target: key scripts of any text. A script is taken whole or refused whole with a
// message; every key taken is a real code (never 0, which would end a queued sequence),
// and the same keys written back as 0xHHHH tokens parse to the same list; the pointer's
// events lie on the screen, and the keys among all events are the keys, in order.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_palmtop.h"
#include "lxsim/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view script((const char*)data, size);
    lxsim::KeyScriptResult result = lxsim::ParseKeyScript(script);
    if (!result.ok) {
        FUZZ_CHECK(result.keys.empty() && !result.error.empty());
        FUZZ_CHECK(result.error.find("token") != std::string::npos, "%s\n", result.error.c_str());
        return 0;
    }
    FUZZ_CHECK(result.error.empty());
    std::vector<uint16_t> keysAmongEvents;
    for (const lxsim::ScriptEvent& event : result.events) {
        if (!event.isPointer) {
            keysAmongEvents.push_back(event.key);
            continue;
        }
        FUZZ_CHECK(result.hasPointer, "a pointer event without a pointer word\n");
        FUZZ_CHECK(event.pointer.x >= 0 && event.pointer.x < 640 && event.pointer.y >= 0 &&
                       event.pointer.y < 200,
                   "a pointer event off the screen: %d,%d\n", event.pointer.x, event.pointer.y);
    }
    FUZZ_CHECK(keysAmongEvents == result.keys, "the events' keys differ from the keys\n");
    std::string written;
    for (uint16_t key : result.keys) {
        FUZZ_CHECK(key != 0, "a script gave the key 0\n");
        char token[8];
        std::snprintf(token, sizeof token, "0x%04X ", key);
        written += token;
    }
    lxsim::KeyScriptResult again = lxsim::ParseKeyScript(written);
    FUZZ_CHECK(again.ok && again.keys == result.keys, "%s\n", written.c_str());
    return 0;
}
