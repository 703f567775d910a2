// The input of one frame, polled once at its start: the game keys held and newly pressed, the
// mouse position and newly pressed buttons. Screen objects read it during the task walk.
#pragma once

#include <cstdint>

#include "input/GameKey.h"

struct InputState {
    int windowed = 0;  // 1 while the game runs in a window
    std::uint32_t heldKeys = 0;
    std::uint32_t newlyKeys = 0;
    int mouseX = 0;
    int mouseY = 0;
    std::uint8_t newlyButtons = 0;
    std::uint8_t heldButtons = 0;
    int wheel = 0;
};

const InputState& GetInputState();

// The frame's poll: every device, then the game keys (a key already down at the first poll is
// newly pressed), then the mouse offered to the mouse listeners.
void UpdateInput();

void GetMousePosition(int* x, int* y);
// Bit 0 left, bit 1 right: the buttons newly pressed in this frame.
std::uint8_t GetMouseClicks();
// 1 when game key i (taken mod 256) went down in this frame; 0 for i of 32 or more.
int IsKeyPressed(int i);
inline int IsKeyPressed(GameKey key) {
    return IsKeyPressed(static_cast<int>(key));
}
std::uint32_t GetHeldKeys();

// The windowed flag that the screen-mode toggle flips; the start-up sets it to 1.
void SetInputWindowed(int windowed);
// The scripts' toggle between windowed and full-screen display: flips the flag and asks for
// its mode (windowed, or full screen with immediate presentation), carried out at the next
// idle moment.
void ToggleScreenMode();

// Forgets the held game keys (the application does so when it is built).
void ClearHeldKeys();
// The input module as at program start: devices, controllers and the input object released,
// the state, the keyboard and the mouse cleared.
void ResetInputState();
