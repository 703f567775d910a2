// Full screen on an X server without a window manager (Xvfb alone): nobody resizes the window,
// so the picture and the mouse must follow the size it keeps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/sdl/SdlInputSource.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlWindow.h"

// Last: Xlib's macros.
#include "e2e/XDisplay.h"

// SDL's X11 start-up leaves a block of libdbus behind: not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its C name and reads one suppression per line; this
    // one matches leaks whose stack passes through that library.
    return "leak:libdbus-1.so\n";
}

namespace {

constexpr platform::ModuleHandle kModule = 1;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

platform::LResult Procedure(platform::WindowHandle, std::uint32_t, platform::WParam,
                            platform::LParam) {
    return 0;
}

// Sets an environment variable, or clears it for a null value, for one scope.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so it must outlive the scope, as a literal does. The
    // old value is copied because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was unset, which differs from set to an empty string.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Both modes share one back buffer description, so the later Reset changes nothing but Windowed.
platform::D3DPRESENT_PARAMETERS Presentation(bool windowed) {
    platform::D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = platform::D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = platform::D3DSWAPEFFECT_DISCARD;
    p.Windowed = windowed ? 1 : 0;
    return p;
}

// Red with a blue top-left quarter, presented.
void PresentQuarters(platform::IDirect3DDevice8* device) {
    // The right and bottom edges are exclusive: columns 0 to 319 and rows 0 to 239 turn blue,
    // matching the test in WrongPixels.
    const platform::D3DRECT quarter{0, 0, 320, 240};
    // A count of zero clears the whole target, so red has to come before the blue quarter.
    ASSERT_EQ(device->Clear(0, nullptr, platform::D3DCLEAR_TARGET, kRed, 1, 0), platform::D3D_OK);
    ASSERT_EQ(device->Clear(1, &quarter, platform::D3DCLEAR_TARGET, kBlue, 1, 0), platform::D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, platform::kNoWindow, nullptr), platform::D3D_OK);
}

// Pixels of the 640 x 480 window that differ from the quarters at scale 1.
int WrongPixels(const std::vector<std::uint32_t>& pixels) {
    // A capture that failed or has another size gives -1, which cannot be mistaken for zero wrong
    // pixels.
    if (pixels.size() != 640u * 480u) {
        return -1;
    }
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t expected = x < 320 && y < 240 ? kBlue : kRed;
            wrong += pixels[static_cast<std::size_t>(y) * 640 + x] != expected ? 1 : 0;
        }
    }
    return wrong;
}

TEST(XvfbFullScreenTest, WithoutAWindowManagerPictureAndMouseFollowTheWindowsRealSize) {
    if (!std::filesystem::exists(e2e::kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    e2e::XServer server;
    ASSERT_TRUE(server.Start());
    ScopedEnv display_name("DISPLAY", server.Display().c_str());
    // An inherited driver choice or Wayland session could draw SDL away from the X server started
    // here, so both are cleared.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv renderer("SDL_RENDER_DRIVER", "software");
    // Xlib's default handler ends the process on a protocol error; with this one, a failed request
    // shows up in the return values instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // A connection of the test's own, apart from SDL's, so that it sees the window as the server
    // holds it.
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);

    platform::sdl::SdlWindow windows;
    ASSERT_TRUE(windows.HasVideo());
    platform::sdl::SdlInputSource input;
    std::unique_ptr<platform::Graphics> graphics = platform::CreateSdlGraphics();
    // The bundle starts as a copy, so services other than these three stay as they were.
    const platform::Platform previous = platform::Current();
    platform::Platform bundle = previous;
    bundle.window = &windows;
    bundle.graphics = graphics.get();
    bundle.input = &input;
    platform::Install(bundle);

    ASSERT_TRUE(windows.RegisterClass(kModule, "Class", &Procedure));
    const platform::WindowHandle window = windows.CreateWindow(
        kModule, "Class", "fullscreen", platform::kWsPopup, 0, 0, 640, 480, platform::kNoWindow);
    ASSERT_NE(window, platform::kNoWindow);
    windows.ShowWindow(window, platform::kSwShow);
    const auto pump = [&] {
        platform::Message message;
        // Taking each message off the queue is the whole work; the loop ends when none is left.
        while (windows.PeekMessage(message)) {
        }
    };

    platform::IDirect3D8* d3d = platform::Direct3DCreate8(platform::D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    platform::IDirect3DDevice8* device = nullptr;
    platform::D3DPRESENT_PARAMETERS windowed = Presentation(true);
    ASSERT_EQ(d3d->CreateDevice(0, platform::D3DDEVTYPE_HAL, window,
                                platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING, &windowed, &device),
              platform::D3D_OK);
    platform::D3DPRESENT_PARAMETERS fullScreen = Presentation(false);
    ASSERT_EQ(device->Reset(&fullScreen), platform::D3D_OK);

    const Window xWindow = e2e::FindByName(display, DefaultRootWindow(display), "fullscreen");
    ASSERT_NE(xWindow, None);
    XWindowAttributes attributes{};
    std::vector<std::uint32_t> pixels;
    // Window changes reach the server asynchronously, so each try pumps, presents again and
    // captures until the picture is right or the time runs out.
    const bool shown = e2e::WaitUntil(
        [&] {
            pump();
            PresentQuarters(device);
            XSync(display, False);
            // Zero means the request failed; the next try asks again.
            if (XGetWindowAttributes(display, xWindow, &attributes) == 0) {
                return false;
            }
            // The capture uses the size the server reports, not the one asked for, so a resized
            // window is not read as if it were 640 x 480.
            pixels = e2e::CaptureWindow(display, xWindow, attributes.width, attributes.height);
            return WrongPixels(pixels) == 0;
        },
        5000);
    EXPECT_EQ(attributes.width, 640) << "a window manager resized the window";
    EXPECT_EQ(attributes.height, 480);
    EXPECT_TRUE(shown) << WrongPixels(pixels) << " pixels differ from the frame at scale 1";

    // The pointer over a window pixel is over the same client pixel.
    for (const auto& [pointX, pointY] : {std::pair{100, 50}, std::pair{600, 400}}) {
        // Plain copies, because a C++17 lambda cannot portably capture structured bindings.
        const int x = pointX;
        const int y = pointY;
        // With a destination window given, the coordinates count from its top-left corner. The two
        // points lie far apart, so a wrong scale or offset would show in at least one.
        XWarpPointer(display, None, xWindow, 0, 0, 0, 0, x, y);
        XSync(display, False);
        // Starts outside the client area, so a position that was never read cannot pass for a
        // match.
        int clientX = -1;
        int clientY = -1;
        e2e::WaitUntil(
            [&] {
                pump();
                return input.GetCursorPos(window, clientX, clientY) && clientX == x && clientY == y;
            },
            5000);
        EXPECT_EQ(clientX, x);
        EXPECT_EQ(clientY, y);
    }

    // Release returns the references left, so zero shows that nothing still holds the device; it
    // goes before the object that created it.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
    windows.DestroyWindow(window);
    // The installed bundle points at locals of this test, so the previous one must be back before
    // they are destroyed.
    platform::Install(previous);
    XCloseDisplay(display);
}

}  // namespace
