// The SDL presenter: each frame goes into one streaming ARGB8888 texture that the renderer
// scales to the window with a logical size (letterboxed in full screen). The frame pacer sets
// the rate, so presenting never waits for vsync. A frame the device did not change is neither
// uploaded nor drawn again while the window still shows it; exposing or resizing the window
// draws it again, and a reset renderer gets it uploaded again.
#include <SDL.h>

#include <atomic>
#include <memory>

#include "platform/graphics/DeviceHost.h"
#include "platform/graphics/Graphics.h"
#include "platform/sdl/SdlHooks.h"

namespace platform {
namespace {

class SdlPresenter final : public Presenter {
public:
    SdlPresenter(SDL_Window* window, SDL_Renderer* renderer, bool ownsRenderer)
        : window_(window),
          windowId_(SDL_GetWindowID(window)),
          renderer_(renderer),
          ownsRenderer_(ownsRenderer) {
        SDL_AddEventWatch(&SdlPresenter::Watch, this);
    }

    ~SdlPresenter() override {
        SDL_DelEventWatch(&SdlPresenter::Watch, this);
        if (!WindowAlive()) {
            return;  // the window took its renderer and texture with it
        }
        if (fullScreen_) {
            SDL_SetWindowFullscreen(window_, 0);
        }
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        if (ownsRenderer_) {
            SDL_DestroyRenderer(renderer_);
        }
    }

    bool Configure(const D3DPRESENT_PARAMETERS& params) override {
        if (!WindowAlive()) {
            return false;
        }
        const bool fullScreen = !params.Windowed;
        if (fullScreen != fullScreen_) {
            if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
                0) {
                return false;
            }
            fullScreen_ = fullScreen;
        }
        redraw_ = true;
        return SDL_RenderSetLogicalSize(renderer_, static_cast<int>(params.BackBufferWidth),
                                        static_cast<int>(params.BackBufferHeight)) == 0;
    }

    void Present(const std::uint32_t* pixels, int width, int height, bool changed) override {
        if (!WindowAlive()) {
            return;
        }
        const bool stale = texture_ == nullptr || width != textureWidth_ ||
                           height != textureHeight_ || textureLost_.exchange(false);
        if (!changed && !stale && !redraw_.exchange(false)) {
            return;  // the window still shows this frame
        }
        if (changed || stale) {
            // A lost renderer (SDL_RENDER_DEVICE_RESET) makes the upload fail: start a new
            // texture.
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (!EnsureTexture(width, height)) {
                    return;
                }
                if (SDL_UpdateTexture(texture_, nullptr, pixels, width * 4) == 0) {
                    break;
                }
                SDL_DestroyTexture(texture_);
                texture_ = nullptr;
            }
            if (texture_ == nullptr) {
                return;
            }
        }
        redraw_ = false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    bool WindowAlive() const { return SDL_GetWindowFromID(windowId_) == window_; }

    // Called as events arrive: what makes the window need the frame drawn, or uploaded, again.
    static int Watch(void* self, SDL_Event* event) {
        auto* presenter = static_cast<SdlPresenter*>(self);
        if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
            presenter->textureLost_ = true;
        } else if (event->type == SDL_WINDOWEVENT &&
                   event->window.windowID == presenter->windowId_) {
            switch (event->window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    presenter->redraw_ = true;
                    break;
                default:
                    break;
            }
        }
        return 0;
    }

    bool EnsureTexture(int width, int height) {
        if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) {
            return true;
        }
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth_ = width;
        textureHeight_ = height;
        return texture_ != nullptr;
    }

    SDL_Window* window_;
    Uint32 windowId_;
    SDL_Renderer* renderer_;
    bool ownsRenderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool fullScreen_ = false;
    std::atomic<bool> redraw_ = false;
    std::atomic<bool> textureLost_ = false;
};

D3DFORMAT FormatOfDesktop(Uint32 pixelFormat) {
    if (SDL_BYTESPERPIXEL(pixelFormat) == 3) {
        return D3DFMT_R8G8B8;
    }
    if (SDL_BITSPERPIXEL(pixelFormat) == 16) {
        return D3DFMT_R5G6B5;
    }
    if (SDL_BITSPERPIXEL(pixelFormat) == 15) {
        return D3DFMT_X1R5G5B5;
    }
    return D3DFMT_X8R8G8B8;
}

class SdlHost final : public DeviceHost {
public:
    D3DDISPLAYMODE DesktopMode() override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            return {640, 480, 60, D3DFMT_X8R8G8B8};
        }
        return {static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                static_cast<std::uint32_t>(mode.refresh_rate), FormatOfDesktop(mode.format)};
    }

    std::unique_ptr<Presenter> CreatePresenter(WindowHandle handle) override {
        SDL_Window* window = sdl::SdlWindowOf(handle);
        if (window == nullptr) {
            return nullptr;
        }
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        const bool owns = renderer == nullptr;
        if (owns) {
            SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (renderer == nullptr) {
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            }
            if (renderer == nullptr) {
                return nullptr;
            }
        }
        return std::make_unique<SdlPresenter>(window, renderer, owns);
    }
};

class SdlGraphics final : public Graphics {
public:
    IDirect3D8* CreateDirect3D() override { return CreateSoftDirect3D(host_); }

private:
    std::shared_ptr<SdlHost> host_ = std::make_shared<SdlHost>();
};

}  // namespace

std::unique_ptr<Graphics> CreateSdlGraphics() {
    return std::make_unique<SdlGraphics>();
}

}  // namespace platform
