#include "input/InputState.h"

#include "app/Application.h"
#include "gfx/Device.h"
#include "input/DirectInputModule.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/MouseListener.h"

namespace {

// Display modes of the device module that the toggle asks for.
constexpr std::uint8_t kDisplayModeFullScreen = 1;
constexpr std::uint8_t kDisplayModeWindowed = 3;

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

const InputState& GetInputState() {
    return State();
}

void UpdateInput() {
    InputState& state = State();
    PollInput();

    const Mouse& mouse = GetMouse();
    mouse.GetPosition(state.mouseX, state.mouseY);
    state.heldButtons = mouse.GetButtons();
    state.newlyButtons = mouse.GetClicks();
    state.wheel = mouse.GetWheel();

    std::uint32_t bits = 0;
    for (int i = 0; i < kGameKeyCount; ++i) {
        if (IsKeyDown(kGameKeyScanCodes[i]) == 1) {
            bits |= 1u << i;
        }
    }
    state.newlyKeys = bits & ~state.heldKeys;
    state.heldKeys = bits;

    DispatchMouse(state.mouseX, state.mouseY);
}

void GetMousePosition(int* x, int* y) {
    if (x) {
        *x = State().mouseX;
    }
    if (y) {
        *y = State().mouseY;
    }
}

std::uint8_t GetMouseClicks() {
    return State().newlyButtons;
}

int IsKeyPressed(int i) {
    const unsigned bit = static_cast<unsigned>(i) & 0xFF;
    // Only the 32 key bits exist; anything above reads as not pressed.
    if (bit >= 32) {
        return 0;
    }
    return (State().newlyKeys & (1u << bit)) ? 1 : 0;
}

std::uint32_t GetHeldKeys() {
    return State().heldKeys;
}

void SetInputWindowed(int windowed) {
    State().windowed = windowed;
}

void ToggleScreenMode() {
    // The flag follows the mode the device is in: a switch that failed, or that is still to be
    // carried out, must not leave it on the other side (the next toggle would then ask for the
    // mode already set).
    InputState& state = State();
    state.windowed = IsFullScreen() ? 0 : 1;
    SetDeviceResetMode(state.windowed == 1 ? kDisplayModeFullScreen : kDisplayModeWindowed);
}

void ClearHeldKeys() {
    State().heldKeys = 0;
}

void ResetInputState() {
    ReleaseDirectInput();
    GetKeyboard().ClearState();
    GetMouse().ResetToInitial();
    State() = InputState{};
}
