// The SDL2 window: one streaming texture of the LCD, drawn with integer scaling; key
// presses (repeats included) taken by scancode so the layout of the host does not matter.
#include "host/sdl_window.h"
#include "host/lcd_colors.h"

#include <array>
#include <cstdint>

#include "host/keymap.h"

namespace host
{

namespace
{

constexpr uint32_t kPaper = ToArgb(kLcdPaper);
constexpr uint32_t kInk = ToArgb(kLcdInk);

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(int scale, std::string& error)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->window_ = SDL_CreateWindow("Glyfkeep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  lxsim::Lcd::kWidth * scale, lxsim::Lcd::kHeight * scale,
                                  SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(w->renderer_, lxsim::Lcd::kWidth, lxsim::Lcd::kHeight);
    SDL_RenderSetIntegerScale(w->renderer_, SDL_TRUE);
    w->texture_ =
        SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          lxsim::Lcd::kWidth, lxsim::Lcd::kHeight);
    if (!w->texture_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Keys are read as physical keys; text input would only add events we do not use.
    SDL_StopTextInput();
    return w;
}

SdlWindow::~SdlWindow()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::Present(const lxsim::Lcd& lcd)
{
    shown_ = &lcd;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
        return;
    for (int y = 0; y < lxsim::Lcd::kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        const uint8_t* bits = &lcd.bits[(size_t)y * lxsim::Lcd::kRowBytes];
        for (int x = 0; x < lxsim::Lcd::kWidth; ++x)
            row[x] = (bits[x / 8] & (0x80 >> (x % 8))) ? kInk : kPaper;
    }
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0x40, 0x40, 0x40, 0xFF);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::HandleEvent(const SDL_Event& event, lxsim::Keyboard& keyboard)
{
    switch (event.type) {
    case SDL_QUIT:
        if (onClose)
            onClose();
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && onClose)
            onClose();
        if ((event.window.event == SDL_WINDOWEVENT_EXPOSED ||
             event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            shown_)
            Present(*shown_);
        return false;
    case SDL_KEYDOWN: {
        uint16_t code = BiosKeyFor(event.key.keysym.scancode, event.key.keysym.mod);
        // A full BIOS buffer drops the key, as the real one does (it would beep).
        return code != 0 && keyboard.Store(code);
    }
    default:
        return false;
    }
}

void SdlWindow::Pump(lxsim::Keyboard& keyboard, bool wait)
{
    SDL_Event event;
    bool stored = false;
    while (SDL_PollEvent(&event))
        stored |= HandleEvent(event, keyboard);
    while (wait && !stored) {
        if (!SDL_WaitEvent(&event)) {
            // The event queue is gone: nothing will ever type a key again.
            if (onClose)
                onClose();
            return;
        }
        stored = HandleEvent(event, keyboard);
    }
}

} // namespace host
