// The launcher's window as the launcher sees it: the screen shown, the physical keys and
// the close reported. The window itself (SDL2) lives in a module of its own that is loaded
// only when a window is opened, so headless runs and the other commands load no SDL.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "lxsim/pointer_event.h"

namespace host
{

struct WindowRequest {
    std::string title = "Glyfkeep";
    int scale = 2;                 // whole pixels per LCD pixel; cut to what the display holds
    const uint8_t* icon = nullptr; // the window's icon: one bit a pixel, rows padded to bytes
    int iconWidth = 0, iconHeight = 0;
};

class HostWindow
{
  public:
    virtual ~HostWindow() = default;
    // Shows the LCD (640 x 200, one bit a pixel, rows of 80 bytes, most significant bit
    // leftmost); only what changed since the last frame is drawn and sent to the display.
    virtual void Present(const uint8_t* bits) = 0;
    // Takes the events that are waiting; with wait, blocks until a key or a pointer event
    // came, the window was closed or a file was dropped on it. Keys go to onKey as the SDL
    // scancode and modifiers, the mouse's moves and buttons to onPointer in the LCD's pixels
    // (the window's pixels through its scale, held to the screen); a press of the window's
    // close button (or an interrupt, SIGINT) calls onClose, which may let the run go on; a
    // window that can no longer take events calls onLost; a file dropped on it onDrop with
    // the file's path.
    virtual void Pump(bool wait) = 0;
    // Shows or hides the host's own pointer over the window, as the program shows or
    // hides the mouse's; the LCD never draws one of its own in the window.
    virtual void SetPointerShown(bool shown) = 0;
    // The window's title: where the launcher says what came of the run, since a desktop
    // launch has no terminal to show the standard error stream.
    virtual void SetTitle(const std::string& title) = 0;

    std::function<void(int scancode, uint16_t modifiers)> onKey;
    std::function<void(const lxsim::PointerEvent& event)> onPointer;
    std::function<void()> onClose;
    std::function<void()> onLost;
    std::function<void(const std::string& path)> onDrop;
};

// Loads the window module and opens the window (hidden when the HostWindow is destroyed, and
// gone with the process); null, with the reason in error, when the
// module is missing or there is no display. notice: a line for the user (a scale cut to
// fit the display), or empty.
std::unique_ptr<HostWindow> OpenWindow(const WindowRequest& request, std::string& error,
                                       std::string& notice);

// The module's one entry, looked up by name.
extern "C" {
typedef HostWindow* (*OpenWindowEntry)(const WindowRequest* request, std::string* error,
                                       std::string* notice);
}
constexpr const char kOpenWindowEntry[] = "glyfkeep_open_window";

} // namespace host
