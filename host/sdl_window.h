// The launcher's window: the LCD scaled by a whole factor in LCD paper and ink colours,
// and the physical keyboard feeding the emulated keyboard buffer.
#pragma once
#include <SDL.h>
#include <functional>
#include <memory>
#include <string>
#include "lxsim/keyboard.h"
#include "lxsim/lcd.h"

namespace host
{

class SdlWindow
{
  public:
    // Null, with the reason in error, when SDL has no display or no renderer.
    static std::unique_ptr<SdlWindow> Open(int scale, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Present(const lxsim::Lcd& lcd);
    // Takes the events that are waiting, storing keys; with wait, blocks until at least one
    // key was stored. A close of the window calls onClose, which does not return.
    void Pump(lxsim::Keyboard& keyboard, bool wait);

    std::function<void()> onClose;

  private:
    SdlWindow() = default;
    bool HandleEvent(const SDL_Event& event, lxsim::Keyboard& keyboard); // true: a key stored
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    const lxsim::Lcd* shown_ = nullptr; // for repaints after an expose
};

} // namespace host
