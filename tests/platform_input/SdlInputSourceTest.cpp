// The SDL input source on SDL's dummy video driver: SDL events as the window backend pumps
// them become device state, focus changes take the devices away, and the cursor maps between
// the window and the 640 x 480 client space.
#include "platform/input/sdl/SdlInputSource.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <memory>

#include "platform/input/ScanCodes.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using platform::InputDeviceKind;
using platform::WindowHandle;

constexpr platform::ModuleHandle kModule = 1;
constexpr std::uint32_t kForeground = platform::kCoopNonExclusive | platform::kCoopForeground;

// RegisterClass is given a procedure, but these tests read devices and not messages, so it answers
// everything with 0.
platform::LResult Procedure(WindowHandle, std::uint32_t, platform::WParam, platform::LParam) {
    return 0;
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    // SDL reads this variable when its video starts. windows_ is a member and is built before
    // SetUp runs, so the variable has to be set earlier, once for the suite.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // The window comes first, since devices are bound to it and pushed events carry its id. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(windows_.HasVideo());
        ASSERT_TRUE(windows_.RegisterClass(kModule, "Class", &Procedure));
        window_ = windows_.CreateWindow(kModule, "Class", "input", platform::kWsPopup, 0, 0, 640,
                                        480, platform::kNoWindow);
        ASSERT_NE(window_, platform::kNoWindow);
        source_ = std::make_unique<platform::sdl::SdlInputSource>();
        input_ = source_->CreateDirectInput(platform::kDirectInputVersion);
        ASSERT_NE(input_, nullptr);
    }

    // Lets go of the input object, then the source, while windows_ still exists.
    void TearDown() override {
        input_.reset();
        source_.reset();
    }

    // Binds the device to the fixture's window at foreground level. The acquisition is expected to
    // work with no focus event pushed beforehand.
    std::unique_ptr<platform::DirectInputDevice> Make(InputDeviceKind kind) {
        auto device = input_->CreateDevice({kind, 0});
        EXPECT_NE(device, nullptr);
        device->SetDataFormat(kind);
        device->SetCooperativeLevel(window_, kForeground);
        EXPECT_EQ(device->Acquire(), platform::kDiOk);
        return device;
    }

    // SDL events name their window by this number and not by the WindowHandle.
    Uint32 WindowId() { return SDL_GetWindowID(platform::sdl::SdlWindowOf(window_)); }

    // SDL copies the event into its queue and returns 1 when it was added; 0 would mean that a
    // filter dropped it. Devices see it only after Pump.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    // Only the scan code is filled in and the key symbol stays zero, so the state has to follow
    // the key's position and not its meaning in a layout.
    void PushKey(Uint32 type, SDL_Scancode code) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = WindowId();
        event.key.keysym.scancode = code;
        Push(event);
    }

    void PushFocus(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = WindowId();
        Push(event);
    }

    // The window backend pumps SDL's events while messages are taken.
    void Pump() {
        platform::Message message;
        // Runs until no message is left, so everything pushed before has been handled. The
        // messages themselves are dropped.
        while (windows_.PeekMessage(message)) {
        }
    }

    platform::sdl::SdlWindow windows_;
    WindowHandle window_ = platform::kNoWindow;
    std::unique_ptr<platform::sdl::SdlInputSource> source_;
    std::unique_ptr<platform::DirectInput> input_;
};

// A goes down and up within one pump and must read as up, because the state holds what is down
// now. Right Control has to arrive under its own code.
TEST_F(SdlInputSourceTest, KeyEventsBecomeKeyboardState) {
    auto keyboard = Make(InputDeviceKind::Keyboard);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    Pump();
    std::array<std::uint8_t, 256> keys{};
    ASSERT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);
    EXPECT_EQ(keys[platform::scan::kSpace], 0x80);
    EXPECT_EQ(keys[platform::scan::kRightControl], 0x80);
    EXPECT_EQ(keys[platform::scan::kA], 0);
}

TEST_F(SdlInputSourceTest, ButtonsMotionAndWheelBecomeMouseState) {
    auto mouse = Make(InputDeviceKind::Mouse);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_RIGHT;
    Push(event);
    // Cleared between uses because SDL_Event is a union, and fields of the previous kind would
    // otherwise be left in the next event.
    event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    // Only the relative fields are set; mouse movement comes from these and not from the absolute
    // position.
    event.motion.xrel = 7;
    event.motion.yrel = -2;
    Push(event);
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    // One notch towards the user, which becomes minus one kWheelDelta.
    event.wheel.y = -1;
    Push(event);
    Pump();

    std::array<std::uint8_t, 16> state{};
    ASSERT_EQ(mouse->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    std::int32_t fields[3];
    std::memcpy(fields, state.data(), sizeof fields);
    EXPECT_EQ(fields[0], 7);
    EXPECT_EQ(fields[1], -2);
    EXPECT_EQ(fields[2], -platform::kWheelDelta);
    EXPECT_EQ(state[12], 0);     // left
    EXPECT_EQ(state[13], 0x80);  // right
}

// Up is pressed and no release is ever pushed. It must still read as up after the focus returns,
// or the key would stay stuck.
TEST_F(SdlInputSourceTest, FocusLossTakesTheKeyboardAwayUntilFocusReturns) {
    auto keyboard = Make(InputDeviceKind::Keyboard);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    std::array<std::uint8_t, 256> keys{};
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrInputLost);
    // The refusal lasts until the focus event has been pumped, not merely until the next attempt.
    EXPECT_EQ(keyboard->Acquire(), platform::kDiErrOtherAppHasPrio);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    EXPECT_EQ(keyboard->Acquire(), platform::kDiOk);
    ASSERT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);
    EXPECT_EQ(keys[platform::scan::kUp], 0);
}

TEST_F(SdlInputSourceTest, CursorWarpsAndReadsInClientPixels) {
    int x = -1;
    int y = -1;
    // A handle that belongs to no window is refused.
    EXPECT_FALSE(source_->GetCursorPos(window_ + 1, x, y));
    ASSERT_TRUE(source_->SetCursorPos(window_, 320, 240));
    Pump();
    ASSERT_TRUE(source_->GetCursorPos(window_, x, y));
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);

    // A window twice the size shows the client space doubled.
    SDL_SetWindowSize(platform::sdl::SdlWindowOf(window_), 1280, 960);
    Pump();
    ASSERT_TRUE(source_->SetCursorPos(window_, 100, 50));
    Pump();
    int wx = 0;
    int wy = 0;
    SDL_GetMouseState(&wx, &wy);
    // The warp aims at the middle of the client pixel: (100 + 0.5) * 2 = 201 and (50 + 0.5) * 2 =
    // 101. Reading back gives 201 / 2 = 100.5, rounded down to 100.
    EXPECT_EQ(wx, 201);
    EXPECT_EQ(wy, 101);
    ASSERT_TRUE(source_->GetCursorPos(window_, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

}  // namespace
