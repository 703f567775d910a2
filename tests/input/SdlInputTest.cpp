// The engine's input over the SDL source: with SDL's event injection on the dummy driver, and
// with keys sent through the X test extension to a window on a real X server (Xvfb).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "input/DirectInputModule.h"
#include "input/GameKey.h"
#include "input/InputState.h"
#include "input/Mouse.h"
#include "platform/Platform.h"
#include "platform/input/sdl/SdlInputSource.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlWindow.h"

// SDL's X11 start-up leaves a block of libdbus behind: not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

constexpr platform::ModuleHandle kModule = 1;

platform::LResult Procedure(platform::WindowHandle, std::uint32_t, platform::WParam,
                            platform::LParam) {
    return 0;
}

// A window of the SDL backend with the SDL input source installed and the input module
// started on it, as the game's start-up does.
class SdlGame {
public:
    bool Open() {
        if (!windows_.HasVideo() || !windows_.RegisterClass(kModule, "Class", &Procedure)) {
            return false;
        }
        window_ = windows_.CreateWindow(kModule, "Class", "input", platform::kWsPopup, 0, 0, 640,
                                        480, platform::kNoWindow);
        if (window_ == platform::kNoWindow) {
            return false;
        }
        windows_.ShowWindow(window_, platform::kSwShow);
        previous_ = platform::Current();
        platform::Platform bundle = previous_;
        bundle.window = &windows_;
        bundle.input = &source_;
        platform::Install(bundle);
        installed_ = true;
        ResetInputState();
        return InitDirectInput(kModule, window_) == 1 && GetMouse().Create(window_) == 1;
    }

    ~SdlGame() {
        if (installed_) {
            ResetInputState();
            platform::Install(previous_);
        }
    }

    // One frame as the game runs it: the messages (which pump SDL's events), then the poll.
    void Frame() {
        platform::Message message;
        while (windows_.PeekMessage(message)) {
        }
        UpdateInput();
    }

    platform::WindowHandle Window() const { return window_; }

private:
    platform::sdl::SdlWindow windows_;
    platform::sdl::SdlInputSource source_;
    platform::WindowHandle window_ = platform::kNoWindow;
    platform::Platform previous_;
    bool installed_ = false;
};

TEST(SdlInput, InjectedEventsShowInTheFrameState) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlGame game;
    ASSERT_TRUE(game.Open());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(platform::sdl::SdlWindowOf(game.Window()));
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
    SetMousePosition(200, 100);
    game.Frame();
    EXPECT_EQ(GetHeldKeys(), GameKeyBit(GameKey::Return));
    EXPECT_EQ(IsKeyPressed(GameKey::Return), 1);
    EXPECT_EQ(GetMouseClicks(), 1);
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
}

// An X server of its own, on the display number it picks.
class Xvfb {
public:
    bool Start() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        struct pollfd wait = {fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&wait, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        display_ = ":" + number;
        return pid_ > 0 && !number.empty();
    }

    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(SdlInput, KeysFromTheXTestExtensionShowInTheHeldBits) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    Xvfb server;
    if (!server.Start()) {
        GTEST_SKIP() << "Xvfb cannot be started";
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    SdlGame game;
    ASSERT_TRUE(game.Open());

    // The window takes the focus once it is mapped; wait for it.
    // (<chrono> cannot be built with the Shift-JIS execution character set.)
    const Uint64 deadline = SDL_GetTicks64() + 10000;
    while (
        SDL_GetTicks64() < deadline &&
        !(SDL_GetWindowFlags(platform::sdl::SdlWindowOf(game.Window())) & SDL_WINDOW_INPUT_FOCUS)) {
        game.Frame();
        SDL_Delay(10);
    }
    ASSERT_TRUE(Xdotool("keydown Up keydown shift"));
    std::uint32_t held = 0;
    while (SDL_GetTicks64() < deadline && held == 0) {
        game.Frame();
        held = GetHeldKeys();
        SDL_Delay(10);
    }
    game.Frame();
    EXPECT_EQ(GetHeldKeys(), GameKeyBit(GameKey::Up) | GameKeyBit(GameKey::LeftShift));
    ASSERT_TRUE(Xdotool("keyup Up keyup shift"));
    while (SDL_GetTicks64() < deadline && GetHeldKeys() != 0) {
        game.Frame();
        SDL_Delay(10);
    }
    EXPECT_EQ(GetHeldKeys(), 0u);
}

}  // namespace
