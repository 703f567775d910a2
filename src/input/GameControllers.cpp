/*
 * Runs the game controllers from a static set of slots. Starting empties the slots, fills them
 * from the front, then sets up and acquires the devices in a second pass. Polling reads the
 * acquired slots and sends the others through AcquireGamePad, so a lost controller is tried again
 * at every poll until it comes back. The acquired flag steers this: AcquireGamePad skips a slot
 * whose flag is 1, and failed reads and reactivation set it to 0.
 */
#include "input/GameControllers.h"

namespace {

constexpr std::uint32_t kCooperativeLevel = platform::kCoopNonExclusive | platform::kCoopForeground;
constexpr std::int32_t kAxisMin = -1000;
constexpr std::int32_t kAxisMax = 1000;

struct Controllers {
    std::array<GameControllerSlot, kGameControllerSlots> slots;
    int count = 0;
};

Controllers& State() {
    static Controllers controllers;
    return controllers;
}

void Empty(GameControllerSlot& slot) {
    if (slot.device) {
        slot.device->Unacquire();
        slot.device.reset();
    }
    slot.acquired = 0;
    slot.state.fill(0);
}

}  // namespace

void StartGameControllers(platform::DirectInput& input, platform::WindowHandle window) {
    Controllers& controllers = State();
    ReleaseGameControllers();
    int next = 0;
    for (const platform::InputDeviceId& id : input.EnumGameControllers()) {
        if (next == kGameControllerSlots) {
            break;
        }
        std::unique_ptr<platform::DirectInputDevice> device = input.CreateDevice(id);
        if (!device) {
            break;
        }
        controllers.slots[next++].device = std::move(device);
        // Counted at creation, so a controller whose set-up fails below is emptied but stays in
        // the count.
        controllers.count = next;
    }
    for (int i = 0; i < kGameControllerSlots; ++i) {
        GameControllerSlot& slot = controllers.slots[i];
        if (!slot.device) {
            continue;
        }
        if (!platform::InputSucceeded(
                slot.device->SetDataFormat(platform::InputDeviceKind::GameController)) ||
            !platform::InputSucceeded(
                slot.device->SetCooperativeLevel(window, kCooperativeLevel))) {
            Empty(slot);
            continue;
        }
        slot.device->SetAxisRange(platform::kJoystickOffsetX, kAxisMin, kAxisMax);
        slot.device->SetAxisRange(platform::kJoystickOffsetY, kAxisMin, kAxisMax);
        AcquireGamePad(i);
    }
}

int AcquireGamePad(int index) {
    if (index < 0 || index >= kGameControllerSlots) {
        return 0;
    }
    GameControllerSlot& slot = State().slots[index];
    if (!slot.device || slot.acquired == 1) {
        return 1;
    }
    // Clears the last reading, so a button held when input was lost does not stay down while the
    // device is away.
    slot.state.fill(0);
    platform::InputResult result = slot.device->Acquire();
    if (result == platform::kDiErrInputLost) {
        result = slot.device->Acquire();
    }
    slot.acquired = platform::InputSucceeded(result) ? 1 : 0;
    return 1;
}

void PollGameControllers() {
    for (int i = 0; i < kGameControllerSlots; ++i) {
        GameControllerSlot& slot = State().slots[i];
        if (!slot.device) {
            continue;
        }
        if (slot.acquired == 1) {
            // Poll asks the device for fresh data before GetDeviceState copies it; a failure in
            // either marks the slot as lost.
            platform::InputResult result = slot.device->Poll();
            if (platform::InputSucceeded(result)) {
                result = slot.device->GetDeviceState(slot.state.data(), slot.state.size());
            }
            if (platform::InputSucceeded(result)) {
                continue;
            }
            slot.acquired = 0;
        }
        // Reached after a failed read or while unacquired; the slot shows zeros until a read at a
        // later poll succeeds.
        AcquireGamePad(i);
    }
}

void ReacquireGameControllers() {
    for (int i = 0; i < kGameControllerSlots; ++i) {
        State().slots[i].acquired = 0;
        AcquireGamePad(i);
    }
}

void ReleaseGameControllers() {
    for (GameControllerSlot& slot : State().slots) {
        Empty(slot);
    }
    State().count = 0;
}

int GetGameControllerCount() {
    return State().count;
}

const GameControllerSlot& GetGameControllerSlot(int slot) {
    // The modulo keeps any index inside the array: 2 gives slot 0, and -1, converted to the
    // largest size_t, gives slot 1.
    return State().slots[static_cast<std::size_t>(slot) % kGameControllerSlots];
}
