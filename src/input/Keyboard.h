// The system keyboard: 256 bytes of state, one per scan code, bit 7 while the key is down.
#pragma once

#include <array>
#include <cstdint>

#include "input/InputDevice.h"

class Keyboard : public InputDevice {
public:
    int Create(platform::WindowHandle window) override;
    // A failed read, lost input or a device not acquired gives all keys up for the frame.
    void Poll() override;

    // Bit 7 of the state of code mod 256, as 0 or 1.
    int IsDown(int code) const { return (state_[code & 0xFF] & 0x80) ? 1 : 0; }
    void ClearState() { state_.fill(0); }

private:
    std::array<std::uint8_t, platform::kKeyboardStateSize> state_{};
};

Keyboard& GetKeyboard();

// IsDown on the global keyboard.
int IsKeyDown(int code);
