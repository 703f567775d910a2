// The SDL window backend on SDL's dummy video driver: windows, SDL events as messages, the
// quit signals, and the hooks the other SDL backends use.
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <vector>

#include "platform/sdl/SdlHooks.h"
#include "support/SjisLiteral.h"

namespace {

using platform::Message;
using platform::WindowHandle;

constexpr platform::ModuleHandle kModule = 1;

platform::LResult DefaultProcedure(WindowHandle, std::uint32_t, platform::WParam,
                                   platform::LParam) {
    return 0;
}

// Gives each test a fresh window of a registered class. Tests push raw SDL events for that window,
// then pump them through Taken and look at the messages that come out.
class SdlWindowTest : public ::testing::Test {
protected:
    // Runs before the first fixture object exists, so the driver is chosen before windows_ is
    // constructed. The final 1 replaces a value already in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override {
        ASSERT_TRUE(windows_.HasVideo());
        ASSERT_TRUE(windows_.RegisterClass(kModule, "Class", &DefaultProcedure));
        // 646 x 505 is the outer size. The frame takes 6 and 25 of it, which leaves the 640 x 480
        // client area the tests expect.
        window_ = windows_.CreateWindow(kModule, "Class", "ホロメキ"_sjis, 1, 100, 50, 646, 505,
                                        platform::kNoWindow);
        ASSERT_NE(window_, platform::kNoWindow);
    }

    // The window ID ties the event to window_. All window events share one type; kind tells them
    // apart.
    void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(platform::sdl::SdlWindowOf(window_));
        SDL_PushEvent(&event);
    }

    // The modifiers travel inside the event, so Alt can be held for one key without a press of its
    // own.
    void PushKey(SDL_Keycode key, Uint16 modifiers) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.windowID = SDL_GetWindowID(platform::sdl::SdlWindowOf(window_));
        SDL_PushEvent(&event);
    }

    // Pumps until PeekMessage has nothing more, so it also empties the queue. Tests call it once
    // up front to drop messages left from the window's creation.
    std::vector<Message> Taken() {
        std::vector<Message> taken;
        Message message;
        while (windows_.PeekMessage(message)) {
            taken.push_back(message);
        }
        return taken;
    }

    platform::sdl::SdlWindow windows_;
    WindowHandle window_ = platform::kNoWindow;
};

TEST_F(SdlWindowTest, WindowHasTheClientSizeAndTheTitleInUtf8) {
    SDL_Window* sdlWindow = platform::sdl::SdlWindowOf(window_);
    ASSERT_NE(sdlWindow, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), reinterpret_cast<const char*>(u8"ホロメキ"));
    // A handle next to the real one and the handle of a destroyed window both look up as null.
    EXPECT_EQ(platform::sdl::SdlWindowOf(window_ + 1), nullptr);
    windows_.DestroyWindow(window_);
    EXPECT_EQ(platform::sdl::SdlWindowOf(window_), nullptr);
}

TEST_F(SdlWindowTest, SdlEventsBecomeTheEnginesMessages) {
    Taken();  // whatever the driver said on creation
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushKey(SDLK_ESCAPE, KMOD_NONE);
    // With Alt held the key must arrive as a system key message, unlike the plain Escape before
    // it.
    PushKey(SDLK_F4, KMOD_LALT);
    PushKey(SDLK_UNKNOWN, KMOD_NONE);  // no virtual key: no message

    struct Expected {
        std::uint32_t message;
        platform::WParam wParam;
    };
    const std::vector<Expected> expected = {
        {platform::kWmSysCommand, platform::kScClose},
        {platform::kWmSize, platform::kSizeMinimized},
        {platform::kWmSize, platform::kSizeRestored},
        {platform::kWmActivateApp, 1},
        {platform::kWmActivateApp, 0},
        {platform::kWmKeyDown, 0x1B},
        {platform::kWmSysKeyDown, 0x73},
    };
    const std::vector<Message> taken = Taken();
    // Eight events go in and seven messages come out. This must stop the test on a mismatch,
    // because the loop and the checks after it index into taken.
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].window, window_);
        EXPECT_EQ(taken[i].message, expected[i].message);
        EXPECT_EQ(taken[i].wParam, expected[i].wParam);
    }
    // Entry 2 is the restore: the client height sits in the high word and the width in the low
    // one, 0x01E00280 for 640 x 480.
    EXPECT_EQ(taken[2].lParam, (480 << 16) | 640);
    // Entry 6 is Alt+F4, whose lParam must carry the Alt flag as well.
    EXPECT_NE(taken[6].lParam & platform::kKeyAltDown, 0);
}

TEST_F(SdlWindowTest, QuitSignalsPostTheQuitRequestToTheWindow) {
    Taken();
    // The second round also shows that a delivered request does not stop a later signal from
    // posting another.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // raise returns only after the handler has run, so both signals are in before the messages
        // are pumped.
        raise(signal);
        raise(signal);  // one request however many signals came meanwhile
        const std::vector<Message> taken = Taken();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].window, window_);
        EXPECT_EQ(taken[0].message, platform::kWmQuitRequest);
    }
}

TEST_F(SdlWindowTest, ObserversSeeEveryPumpedEvent) {
    Taken();
    std::vector<Uint32> first;
    std::vector<Uint32> second;
    // Declared before either observer because the first one captures it by reference; its value is
    // filled in once the second is registered.
    int secondId = 0;
    const int firstId = platform::sdl::AddSdlEventObserver([&](const SDL_Event& event) {
        first.push_back(event.type);
        // The removal happens while the event is being handed out. That second stays empty shows
        // it takes effect for the same event, and that observers are called in the order they were
        // added.
        platform::sdl::RemoveSdlEventObserver(secondId);  // removed before it sees this one
    });
    secondId = platform::sdl::AddSdlEventObserver(
        [&](const SDL_Event& event) { second.push_back(event.type); });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    Taken();
    EXPECT_EQ(first, (std::vector<Uint32>{SDL_USEREVENT}));
    EXPECT_TRUE(second.empty());
    platform::sdl::RemoveSdlEventObserver(firstId);
    SDL_PushEvent(&user);
    Taken();
    // The count stays at 1: the second push came after the first observer was removed.
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(SdlWindowTest, ScreenMetricsComeFromTheDesktop) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    // Compared with what SDL reports for display 0 instead of fixed numbers, since the desktop
    // size is the driver's choice.
    EXPECT_EQ(windows_.GetSystemMetrics(platform::kSmCxScreen), mode.w);
    EXPECT_EQ(windows_.GetSystemMetrics(platform::kSmCyScreen), mode.h);
}

}  // namespace
