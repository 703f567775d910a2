#include "input/Keyboard.h"

int Keyboard::Create(platform::WindowHandle window) {
    return CreateSystemDevice(platform::InputDeviceKind::Keyboard, window);
}

void Keyboard::Poll() {
    if (ReadState(state_.data(), state_.size())) {
        return;
    }
    // Keeping the last good state would leave keys stuck down.
    Acquire();
    ClearState();
}

Keyboard& GetKeyboard() {
    static Keyboard keyboard;
    return keyboard;
}

int IsKeyDown(int code) {
    return GetKeyboard().IsDown(code);
}
