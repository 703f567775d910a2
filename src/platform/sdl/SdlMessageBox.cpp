/*
 * Shows a message box as an SDL window and runs its own event loop until it is dismissed.
 * ShowGlyphMessageBox paints text and button into an image once, makes a window of that size and
 * hands both to a BoxWindow, which redraws the image when asked and decides which events end the
 * box. The loop takes events straight from SDL's queue, so they do not pass through the window
 * backend's pump.
 */
#include "platform/sdl/SdlMessageBox.h"

#include <memory>

#include "platform/MessageBoxImage.h"
#include "platform/Text.h"

namespace platform::sdl {
namespace {

// How long one wait for events lasts before dismiss() is asked again.
constexpr int kWaitSliceMilliseconds = 20;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Left and top are inside, right and bottom are not: a rectangle from 10 to 20 holds the columns
// 10 to 19.
bool Inside(const Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Owns the window and destroys it when the box goes out of scope.
class BoxWindow {
public:
    BoxWindow(MessageBoxImage image, SDL_Window* window)
        : image_(std::move(image)), window_(window) {}

    void Present() {
        // The surface borrows the pixels of image_ without copying them, so freeing it leaves them
        // intact. A row is width * 4 bytes, at 32 bits a pixel.
        std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(
            SDL_CreateRGBSurfaceWithFormatFrom(image_.pixels.data(), image_.width, image_.height,
                                               32, image_.width * 4, SDL_PIXELFORMAT_ARGB8888));
        // Belongs to the window and must not be freed here. It is fetched anew for each drawing,
        // since SDL may replace it when the window changes.
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        if (picture == nullptr || target == nullptr) {
            return;
        }
        SDL_BlitSurface(picture.get(), nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window_.get());
    }

    // True when the event dismisses the box.
    bool Handle(const SDL_Event& event) {
        const Uint32 id = SDL_GetWindowID(window_.get());
        switch (event.type) {
            case SDL_QUIT:
                return true;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != id) {
                    return false;
                }
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    return true;
                }
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN) {
                    Present();
                }
                return false;
            case SDL_KEYDOWN:
                switch (event.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_SPACE:
                    case SDLK_ESCAPE:
                        // Keys meant for another window do not close the box.
                        return event.key.windowID == id;
                    default:
                        return false;
                }
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT) {
                    // Set by every left press in the box, so a press outside the button clears it.
                    // A click counts when both press and release fall on the button.
                    pressed_ = Inside(image_.button, event.button.x, event.button.y);
                }
                return false;
            case SDL_MOUSEBUTTONUP:
                return event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT &&
                       pressed_ && Inside(image_.button, event.button.x, event.button.y);
            default:
                return false;
        }
    }

private:
    MessageBoxImage image_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    bool pressed_ = false;
};

}  // namespace

bool ShowGlyphMessageBox(std::string_view text, std::string_view caption, GlyphSource* glyphs,
                         SDL_Window* owner, const std::function<bool()>& dismiss) {
    GlyphFont* font = glyphs != nullptr
                          ? glyphs->OpenFont(kMessageBoxFontHeight, "", false, false, false)
                          : nullptr;
    if (font == nullptr) {
        return false;
    }
    MessageBoxImage image = PaintMessageBox(text, *font);
    // Must come before the image is moved into the box, because the window takes its size from it.
    SDL_Window* window =
        SDL_CreateWindow(SjisToUtf8(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                         SDL_WINDOWPOS_CENTERED, image.width, image.height, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        return false;
    }
    if (owner != nullptr) {
        SDL_SetWindowModalFor(window, owner);
    }
    BoxWindow box(std::move(image), window);
    SDL_RaiseWindow(window);
    box.Present();
    bool dismissed = false;
    // dismiss() is asked before the first wait too, and must hold a callable function. With no
    // events it is asked about every 20 milliseconds.
    while (!dismissed && !dismiss()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kWaitSliceMilliseconds) == 1) {
            dismissed = box.Handle(event);
        }
        // Empties the queue but stops at the dismissing event, leaving later ones for the next
        // reader.
        while (!dismissed && SDL_PollEvent(&event) == 1) {
            dismissed = box.Handle(event);
        }
    }
    return true;
}

}  // namespace platform::sdl
