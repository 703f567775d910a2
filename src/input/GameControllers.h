// Up to two game controllers in fixed slots: each holds its device, whether it counts as
// acquired, and its last joystick state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/WindowHandle.h"
#include "platform/input/InputSource.h"

inline constexpr int kGameControllerSlots = 2;

struct GameControllerSlot {
    std::unique_ptr<platform::DirectInputDevice> device;
    int acquired = 0;
    std::array<std::uint8_t, platform::kJoystickStateSize> state{};
};

// Empties the slots and fills them from the attached controllers of the input object (stopping at
// the first one that cannot be created), sets each up for the window with the X and Y axes
// reporting -1000..1000, and acquires it. A controller whose set-up fails is released.
void StartGameControllers(platform::DirectInput& input, platform::WindowHandle window);
// 0 for a slot outside 0..1, else 1. An empty or acquired slot is left alone; otherwise its
// state is cleared and the device acquired, once more after lost input. The slot counts as
// acquired only when the acquisition succeeded.
int AcquireGamePad(int slot);
// Reads every acquired controller; a failed read acquires it again.
void PollGameControllers();
// Acquires every controller afresh.
void ReacquireGameControllers();
// Unacquires, releases and empties the slots; the count becomes 0.
void ReleaseGameControllers();

// The controllers that the last enumeration put in slots.
int GetGameControllerCount();
// Slot 0 or 1.
const GameControllerSlot& GetGameControllerSlot(int slot);
