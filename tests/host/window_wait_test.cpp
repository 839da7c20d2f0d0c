// The window module's wait for a key, on SDL's display-less driver: an event already in SDL's
// queue when the launcher starts to wait (a key typed while the program drew) ends the wait at
// once, as does a close. Each case runs in a child with a deadline, since a wait that misses
// its event blocks for ever.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "host/host_window.h"
#include "tests/support/child_process.h"

namespace
{

// The module as the launcher loads it, and SDL's event call from the same SDL it uses.
struct WindowModule {
    void* handle = dlopen(GLYFKEEP_BINARY_DIR "/glyfkeep-window.so", RTLD_NOW | RTLD_LOCAL);
    host::OpenWindowEntry open =
        handle ? (host::OpenWindowEntry)dlsym(handle, host::kOpenWindowEntry) : nullptr;
    int (*push)(SDL_Event*) = handle ? (int (*)(SDL_Event*))dlsym(handle, "SDL_PushEvent")
                                     : nullptr;
};

TEST(WindowWait, AnEventAlreadyQueuedEndsTheWait)
{
    struct Case {
        const char* name;
        SDL_Event event;
        int keys, closes; // what the wait is to report
    };
    SDL_Event key{}, close{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const Case cases[] = {{"a key", key, 1, 0}, {"a close", close, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Child child = testsupport::StartForked([&c] {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            WindowModule module;
            if (!module.open || !module.push)
                _exit(10);
            host::WindowRequest request;
            std::string error, notice;
            host::HostWindow* window = module.open(&request, &error, &notice);
            if (!window)
                _exit(11);
            int keys = 0, closes = 0;
            window->onKey = [&](int scancode, uint16_t) { keys += scancode == SDL_SCANCODE_A; };
            window->onClose = [&] { ++closes; };
            SDL_Event event = c.event;
            module.push(&event);
            window->Pump(true);
            _exit(keys == c.keys && closes == c.closes ? 0 : 12);
        });
        testsupport::ChildResult result = testsupport::WaitChild(child, 10, false);
        EXPECT_FALSE(result.timedOut) << "the wait did not end";
        EXPECT_EQ(result.status, 0) << result.stdErr;
    }
}

} // namespace
