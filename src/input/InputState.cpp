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
    // Flipped here, not read from the device: two toggles before the change is carried out end
    // where they began. A change that fails sets the flag back (Application).
    InputState& state = State();
    state.windowed = 1 - state.windowed;
    SetDeviceResetMode(state.windowed == 1 ? kDisplayModeWindowed : kDisplayModeFullScreen);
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
