// The SDL presenter: each frame goes into one streaming ARGB8888 texture that the renderer
// scales, letterboxed, to the size the window really has (which a full-screen switch without a
// window manager leaves as it was). The frame pacer sets
// the rate, so presenting never waits for vsync. Where OpenGL would rasterise in software, SDL's
// own software renderer is used instead, and where no graphics device could run OpenGL at all,
// the OpenGL driver is not even loaded. A frame the device did not change, or drew
// again with the same pixels (a static screen redrawn every frame), is neither uploaded nor
// drawn again while the window still shows it; exposing or resizing the window draws it again,
// and a reset renderer gets it uploaded again.
#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/DeviceHost.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/Letterbox.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlShownSize.h"

namespace platform {
namespace {

// A 64-bit digest of the frame's pixels, four independent lanes so that it runs at memory
// speed. Two different frames share one with a chance of about 2^-64.
std::uint64_t Digest(const std::uint32_t* pixels, std::size_t count) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int lane = 0; lane < 4; ++lane) {
            const std::uint64_t word =
                pixels[i + 2 * lane] | std::uint64_t{pixels[i + 2 * lane + 1]} << 32;
            lanes[lane] = (lanes[lane] ^ word) * kOdd;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    std::uint64_t digest = count;
    for (; i < count; ++i) {
        digest = (digest ^ pixels[i]) * kOdd;
    }
    for (const std::uint64_t lane : lanes) {
        digest = (digest ^ lane) * kOdd;
        digest ^= digest >> 32;
    }
    return digest;
}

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
        return true;
    }

    void Present(const std::uint32_t* pixels, int width, int height, bool changed) override {
        if (!WindowAlive()) {
            return;
        }
        const bool stale = texture_ == nullptr || width != textureWidth_ ||
                           height != textureHeight_ || textureLost_.exchange(false);
        if (changed) {
            const std::uint64_t digest =
                Digest(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            changed = digest != shownDigest_;
            shownDigest_ = digest;
        }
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
        const SDL_Rect frame = FrameRect();
        SDL_RenderCopy(renderer_, texture_, nullptr, &frame);
        SDL_RenderPresent(renderer_);
    }

private:
    // The frame as large as the window really shown holds it, in the renderer's pixels: a
    // window left at its old size by a full-screen switch shows only the top left of the
    // renderer's output.
    SDL_Rect FrameRect() const {
        int shownWidth = 0;
        int shownHeight = 0;
        sdl::ShownWindowSize(window_, shownWidth, shownHeight);
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        int outputWidth = 0;
        int outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 ||
            windowWidth <= 0 || windowHeight <= 0) {
            outputWidth = windowWidth = shownWidth;
            outputHeight = windowHeight = shownHeight;
        }
        const int width = shownWidth * outputWidth / windowWidth;
        const int height = shownHeight * outputHeight / windowHeight;
        const Letterbox box = LetterboxFor(width, height);
        return {static_cast<int>(std::lround(box.offsetX)),
                static_cast<int>(std::lround(box.offsetY)),
                static_cast<int>(std::lround(kClientWidth * box.scale)),
                static_cast<int>(std::lround(kClientHeight * box.scale))};
    }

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
        // The frame is opaque: copied, not blended, which a software renderer does far faster.
        if (texture_ != nullptr) {
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        }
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
    std::uint64_t shownDigest_ = 0;  // of the frame in the texture
    std::atomic<bool> redraw_ = false;
    std::atomic<bool> textureLost_ = false;
};

// An OpenGL renderer that rasterises in software (Mesa's llvmpipe, softpipe or swrast, as
// under Xvfb) costs several times more per frame than SDL's own software renderer.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view software : {"llvmpipe", "softpipe", "swrast"}) {
        if (text.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// OpenGL rasterises in hardware only through a device node of a graphics driver this process may
// open (a DRM render or card node, or NVIDIA's own), and not when Mesa is told to use software.
// Without one, loading the driver would only find a software rasteriser.
bool MayRasteriseInHardware() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && std::string_view(forced) != "0") {
        return false;
    }
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) {
        return true;
    }
    DIR* nodes = opendir("/dev/dri");
    if (nodes == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* node = readdir(nodes)) {
        const std::string_view name(node->d_name);
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) &&
            access(("/dev/dri/" + std::string(name)).c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    closedir(nodes);
    return found;
}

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
            // A software renderer draws straight into the window's own framebuffer, not through
            // OpenGL, also when SDL_RENDER_DRIVER names it: an OpenGL framebuffer shows the
            // bottom of a picture drawn for a size the window does not have.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (MayRasteriseInHardware()) {
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            }
            if (renderer != nullptr && RasterisesInSoftware(renderer)) {
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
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
