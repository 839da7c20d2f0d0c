// The SDL2 window, built as a module of its own: the LCD drawn straight into the window's
// surface at a whole scale, centred on a grey ground when the window is larger, scaled down
// (shape kept) when it is smaller than the LCD, and only the rectangle that changed since the
// last frame drawn and sent to the display. No renderer:
// under a display without a GPU (Xvfb, remote X) SDL's OpenGL renderer runs on a software
// rasteriser with dozens of threads and costs milliseconds a frame, its software renderer
// still copies the whole frame; the surface path costs what changed (docs/performance.md).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "host/host_window.h"
#include "common/lcd_colors.h"
#include "lxsim/lcd.h"

namespace host::window
{

namespace
{

constexpr int kWidth = lxsim::Lcd::kWidth, kHeight = lxsim::Lcd::kHeight;
constexpr int kRowBytes = lxsim::Lcd::kRowBytes;
constexpr int kMaxScale = 8;
// Half the LCD: the smallest window whose text a user still reads. A window manager may
// still make it smaller (a tiling one does), and every size down to 1 x 1 is drawn.
constexpr int kMinWidth = kWidth / 2, kMinHeight = kHeight / 2;

bool Ink(const uint8_t* bits, int x, int y)
{
    return bits[(size_t)y * kRowBytes + x / 8] & (0x80 >> (x % 8));
}

// The largest scale up to the one asked for at which the window fits the display's usable
// area; the one asked for when the display tells nothing.
int FittingScale(int asked)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return asked;
    int fits = std::min(usable.w / kWidth, usable.h / kHeight);
    return std::max(1, std::min(asked, fits));
}

class SdlWindow final : public HostWindow
{
  public:
    // The window is hidden, not destroyed, and SDL not shut down: the process ends right
    // after, and the display removes the window with the connection. SDL wakes its own wait
    // by an event sent to the window over a second connection; when the display takes the
    // window's destruction from the first connection before that event (the two race under
    // load), SDL_Quit's close of the second one reads a BadWindow error, and Xlib ends the
    // process with status 1 after a run that went well.
    ~SdlWindow() override
    {
        if (window_)
            SDL_HideWindow(window_);
    }

    // An X server that starts over when its last client leaves (Xvfb does by default, as
    // between two programs run one after the other) refuses connections for a moment: a
    // display that fails is tried again for up to a second before the window is given up.
    static bool InitVideo()
    {
        for (int attempt = 0;; ++attempt) {
            if (SDL_Init(SDL_INIT_VIDEO) == 0)
                return true;
            if (attempt == 20)
                return false;
            SDL_Delay(50);
        }
    }

    bool Open(const WindowRequest& request, std::string& error, std::string& notice)
    {
        // The window's surface straight from the display (X11: shared memory), not through
        // a renderer's texture, which on a display without a GPU is a software OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A press of the close button is one close (SDL_WINDOWEVENT_CLOSE), not a second one
        // by SDL_QUIT as well: a program that asks first must be asked once.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Only the drivers that show a window: without it a display that fails to answer
        // leaves SDL to fall back to its off-screen driver, a window nobody sees while the
        // program waits for keys. Wayland only where there is a compositor to reach: tried on
        // an X display that refused for a moment, its client library would print its own
        // complaint about the session on stderr. The user's own SDL_VIDEODRIVER is kept.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
        if (!InitVideo()) {
            error = SDL_GetError();
            return false;
        }
        int scale = FittingScale(std::clamp(request.scale, 1, kMaxScale));
        if (scale != request.scale)
            notice = "--scale " + std::to_string(request.scale) +
                     " does not fit the display; the window uses " + std::to_string(scale);
        window_ =
            SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
        SetIcon(request);
        // Keys are read as physical keys; text input would only add events we do not use.
        SDL_StopTextInput();
        return true;
    }

    void Present(const uint8_t* bits) override
    {
        SDL_Rect changed;
        if (!Layout() || !ChangedRect(bits, changed))
            return;
        if (SDL_MUSTLOCK(surface_))
            SDL_LockSurface(surface_);
        if (shrunk_)
            DrawShrunk(bits, OnScreen(changed));
        else
            DrawRect(bits, changed);
        if (SDL_MUSTLOCK(surface_))
            SDL_UnlockSurface(surface_);
        std::memcpy(shown_.data(), bits, shown_.size());
        valid_ = true;
        SDL_Rect onScreen = OnScreen(changed);
        if (fullPending_) {
            onScreen = {0, 0, surface_->w, surface_->h};
            fullPending_ = false;
        }
        SDL_UpdateWindowSurfaceRects(window_, &onScreen, 1);
    }

    void Pump(bool wait) override
    {
        SDL_Event event;
        bool waitEnds = false;
        while (SDL_PollEvent(&event))
            waitEnds |= Handle(event);
        while (wait && !waitEnds) {
            if (!SDL_WaitEvent(&event)) {
                // The event queue is gone: nothing will ever type a key again.
                if (onLost)
                    onLost();
                return;
            }
            waitEnds = Handle(event);
        }
    }

    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    void SetPointerShown(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  private:
    // The window's surface and where the LCD stands in it; after a resize (or at the first
    // frame) the surface is new and the whole of it is drawn. False without a surface.
    bool Layout()
    {
        if (surface_)
            return true;
        surface_ = SDL_GetWindowSurface(window_);
        if (!surface_)
            return false;
        scale_ = std::min(surface_->w / kWidth, surface_->h / kHeight);
        shrunk_ = scale_ < 1;
        if (shrunk_) {
            // The LCD's shape kept in what the window holds, at least a pixel each way.
            scale_ = 1;
            if ((int64_t)surface_->w * kHeight <= (int64_t)surface_->h * kWidth) {
                drawnWidth_ = surface_->w;
                drawnHeight_ = std::max(1, surface_->w * kHeight / kWidth);
            } else {
                drawnHeight_ = surface_->h;
                drawnWidth_ = std::max(1, surface_->h * kWidth / kHeight);
            }
        } else {
            drawnWidth_ = kWidth * scale_;
            drawnHeight_ = kHeight * scale_;
        }
        left_ = (surface_->w - drawnWidth_) / 2;
        top_ = (surface_->h - drawnHeight_) / 2;
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0x40, 0x40, 0x40));
        paper_ = SDL_MapRGB(surface_->format, common::kLcdPaper.red, common::kLcdPaper.green,
                            common::kLcdPaper.blue);
        ink_ = SDL_MapRGB(surface_->format, common::kLcdInk.red, common::kLcdInk.green,
                          common::kLcdInk.blue);
        valid_ = false;
        fullPending_ = true;
        return true;
    }

    // The smallest rectangle, in LCD pixels, of the bytes that differ from the frame shown
    // (whole bytes across); false when nothing changed.
    bool ChangedRect(const uint8_t* bits, SDL_Rect& rect) const
    {
        if (!valid_) {
            rect = {0, 0, kWidth, kHeight};
            return true;
        }
        int top = kHeight, bottom = -1, first = kRowBytes, last = -1;
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* now = bits + (size_t)y * kRowBytes;
            const uint8_t* was = shown_.data() + (size_t)y * kRowBytes;
            if (std::memcmp(now, was, kRowBytes) == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            for (int b = 0; b < kRowBytes; ++b)
                if (now[b] != was[b]) {
                    first = std::min(first, b);
                    last = std::max(last, b);
                }
        }
        if (bottom < 0)
            return false;
        rect = {first * 8, top, (last - first + 1) * 8, bottom - top + 1};
        return true;
    }

    // The window's pixels that show the LCD pixels of rect, inside the drawn area. Scaled
    // down, window pixel i shows the LCD pixels from i * kWidth / drawnWidth_ up to the next
    // one's (ShrunkSpan): a rectangle one pixel wider each way than the exact one covers them.
    SDL_Rect OnScreen(const SDL_Rect& rect) const
    {
        if (!shrunk_)
            return {left_ + rect.x * scale_, top_ + rect.y * scale_, rect.w * scale_,
                    rect.h * scale_};
        int x1 = std::max(0, rect.x * drawnWidth_ / kWidth - 1);
        int x2 = std::min(drawnWidth_, (rect.x + rect.w) * drawnWidth_ / kWidth + 2);
        int y1 = std::max(0, rect.y * drawnHeight_ / kHeight - 1);
        int y2 = std::min(drawnHeight_, (rect.y + rect.h) * drawnHeight_ / kHeight + 2);
        return {left_ + x1, top_ + y1, x2 - x1, y2 - y1};
    }

    // The LCD pixels [first, end) that window pixel i of count shows along a side of size
    // pixels; count <= size, so each window pixel shows at least one.
    static void ShrunkSpan(int i, int count, int size, int& first, int& end)
    {
        first = i * size / count;
        end = std::max(first + 1, (i + 1) * size / count);
    }

    // The LCD scaled down into the window pixels of area: a window pixel is ink when any of
    // the LCD pixels it shows is, so that thin lines and text stay visible.
    void DrawShrunk(const uint8_t* bits, const SDL_Rect& area)
    {
        for (int wy = area.y - top_; wy < area.y - top_ + area.h; ++wy) {
            int y1, y2;
            ShrunkSpan(wy, drawnHeight_, kHeight, y1, y2);
            for (int wx = area.x - left_; wx < area.x - left_ + area.w; ++wx) {
                int x1, x2;
                ShrunkSpan(wx, drawnWidth_, kWidth, x1, x2);
                bool ink = false;
                for (int y = y1; y < y2 && !ink; ++y)
                    for (int x = x1; x < x2 && !ink; ++x)
                        ink = Ink(bits, x, y);
                Put(left_ + wx, top_ + wy, ink ? ink_ : paper_);
            }
        }
    }

    void Put(int x, int y, uint32_t colour)
    {
        if (surface_->format->BytesPerPixel == 4) {
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                        (size_t)y * surface_->pitch)[x] = colour;
            return;
        }
        SDL_Rect cell = {x, y, 1, 1};
        SDL_FillRect(surface_, &cell, colour);
    }

    void DrawRect(const uint8_t* bits, const SDL_Rect& rect)
    {
        if (surface_->format->BytesPerPixel == 4) {
            for (int y = rect.y; y < rect.y + rect.h; ++y) {
                auto* row =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                (size_t)(top_ + y * scale_) * surface_->pitch);
                uint32_t* out = row + left_ + rect.x * scale_;
                for (int x = rect.x; x < rect.x + rect.w; ++x, out += scale_)
                    std::fill(out, out + scale_, Ink(bits, x, y) ? ink_ : paper_);
                // The further pixel rows of the scaled row are copies of the first.
                for (int r = 1; r < scale_; ++r)
                    std::memcpy(reinterpret_cast<uint8_t*>(row + left_ + rect.x * scale_) +
                                    (size_t)r * surface_->pitch,
                                row + left_ + rect.x * scale_, (size_t)rect.w * scale_ * 4);
            }
            return;
        }
        for (int y = rect.y; y < rect.y + rect.h; ++y)
            for (int x = rect.x; x < rect.x + rect.w; ++x) {
                SDL_Rect cell = {left_ + x * scale_, top_ + y * scale_, scale_, scale_};
                SDL_FillRect(surface_, &cell, Ink(bits, x, y) ? ink_ : paper_);
            }
    }

    void SetIcon(const WindowRequest& request)
    {
        if (!request.icon || request.iconWidth <= 0 || request.iconHeight <= 0)
            return;
        int w = request.iconWidth, h = request.iconHeight, rowBytes = (w + 7) / 8;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!icon)
            return;
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) +
                                                    (size_t)y * icon->pitch);
            for (int x = 0; x < w; ++x) {
                bool ink = request.icon[(size_t)y * rowBytes + x / 8] & (0x80 >> (x % 8));
                row[x] = common::ToArgb(ink ? common::kLcdInk : common::kLcdPaper);
            }
        }
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    // The LCD pixel under a place in the window, held to the screen: the grey ground
    // around a larger window counts as the screen's nearest edge.
    lxsim::PointerEvent ToLcd(lxsim::PointerEvent::Kind kind, int x, int y)
    {
        Layout();
        lxsim::PointerEvent event;
        event.kind = kind;
        event.x = std::clamp((x - left_) / scale_, 0, kWidth - 1);
        event.y = std::clamp((y - top_) / scale_, 0, kHeight - 1);
        return event;
    }

    // A button of the mouse as the emulated one has it; false for a middle or side button.
    static bool MouseButton(uint8_t sdlButton, lxsim::PointerEvent::Button& button)
    {
        if (sdlButton != SDL_BUTTON_LEFT && sdlButton != SDL_BUTTON_RIGHT)
            return false;
        button =
            sdlButton == SDL_BUTTON_LEFT ? lxsim::PointerEvent::Left : lxsim::PointerEvent::Right;
        return true;
    }

    // True when the event ends a wait: a key, the mouse's, a close, a drop.
    bool Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            if (onClose)
                onClose();
            return true; // a wait ends with the window
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (onClose)
                    onClose();
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                surface_ = nullptr; // a new surface, laid out at the next frame
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (valid_ || !surface_) {
                    std::array<uint8_t, kRowBytes* kHeight> frame = shown_;
                    valid_ = false;
                    if (surface_)
                        fullPending_ = true;
                    Present(frame.data());
                }
            }
            return false;
        case SDL_KEYDOWN:
            if (onKey)
                onKey(event.key.keysym.scancode, event.key.keysym.mod);
            return true;
        case SDL_MOUSEMOTION:
            if (onPointer)
                onPointer(ToLcd(lxsim::PointerEvent::Kind::Move, event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            lxsim::PointerEvent::Button button;
            if (!MouseButton(event.button.button, button))
                return false;
            lxsim::PointerEvent pointer =
                ToLcd(event.type == SDL_MOUSEBUTTONDOWN ? lxsim::PointerEvent::Kind::Press
                                                        : lxsim::PointerEvent::Kind::Release,
                      event.button.x, event.button.y);
            pointer.button = button;
            if (onPointer)
                onPointer(pointer);
            return true;
        }
        case SDL_DROPFILE: {
            // SDL's copy of the path is ours to free, before onDrop, which may not return.
            std::string path = event.drop.file ? event.drop.file : "";
            SDL_free(event.drop.file);
            if (onDrop && !path.empty())
                onDrop(path);
            return true; // the drop may have queued keys (its question), which the wait is for
        }
        default:
            return false;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // owned by the window; null until laid out again
    int scale_ = 1, left_ = 0, top_ = 0;
    bool shrunk_ = false; // the window is smaller than the LCD: drawn scaled down
    int drawnWidth_ = kWidth, drawnHeight_ = kHeight; // the LCD's size in the window
    uint32_t paper_ = 0, ink_ = 0;
    std::array<uint8_t, kRowBytes * kHeight> shown_{}; // the frame on the screen
    bool valid_ = false;                               // shown_ is what the surface holds
    bool fullPending_ = false; // the whole surface (its grey ground too) is still to be sent
};

} // namespace

} // namespace host::window

extern "C" __attribute__((visibility("default"))) host::HostWindow*
glyfkeep_open_window(const host::WindowRequest* request, std::string* error, std::string* notice)
{
    auto window = std::make_unique<host::window::SdlWindow>();
    if (!window->Open(*request, *error, *notice))
        return nullptr;
    return window.release();
}
