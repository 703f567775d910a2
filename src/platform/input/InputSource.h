// The DirectInput-shaped input facility: the input object that makes devices, the devices
// (system keyboard, system mouse, game controllers) with their standard data formats,
// cooperative levels and acquisition, and the system cursor of the window.
//
// Acquisition follows the foreground cooperative level: while the window is in the background
// a foreground device cannot be acquired, and losing the foreground takes every acquired
// foreground device away, so its next read reports kDiErrInputLost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WindowHandle.h"

namespace platform {

// Result codes keep the values of the original interface: 0 and 1 are success, negative
// values failure.
using InputResult = std::int32_t;
inline constexpr InputResult kDiOk = 0;
inline constexpr InputResult kDiNoEffect = 1;  // already acquired; nothing to poll
inline constexpr InputResult kDiErrInputLost = static_cast<InputResult>(0x8007001Eu);
inline constexpr InputResult kDiErrNotAcquired = static_cast<InputResult>(0x8007000Cu);
inline constexpr InputResult kDiErrOtherAppHasPrio = static_cast<InputResult>(0x80070005u);
inline constexpr InputResult kDiErrInvalidParam = static_cast<InputResult>(0x80070057u);
inline constexpr InputResult kDiErrHandle = static_cast<InputResult>(0x80070006u);
inline constexpr InputResult kDiErrUnplugged = static_cast<InputResult>(0x80040209u);
inline constexpr InputResult kDiErrGeneric = static_cast<InputResult>(0x80004005u);

inline bool InputSucceeded(InputResult result) {
    return result >= 0;
}

inline constexpr std::uint32_t kDirectInputVersion = 0x0800;

// Cooperative-level flags.
inline constexpr std::uint32_t kCoopExclusive = 1;
inline constexpr std::uint32_t kCoopNonExclusive = 2;
inline constexpr std::uint32_t kCoopForeground = 4;
inline constexpr std::uint32_t kCoopBackground = 8;

enum class InputDeviceKind { Keyboard, Mouse, GameController };

// Sizes of the standard data formats. Keyboard: one byte per scan code, bit 7 while down.
// Mouse: x, y and wheel movement since the last read (int32 each), then four button bytes.
// Joystick: six axes, two sliders and four point-of-view hats (int32 each), then 32 buttons.
inline constexpr std::size_t kKeyboardStateSize = 256;
inline constexpr std::size_t kMouseStateSize = 16;
inline constexpr std::size_t kJoystickStateSize = 80;
inline constexpr int kJoystickAxisCount = 8;  // six axes and two sliders
inline constexpr int kJoystickPovCount = 4;
inline constexpr int kJoystickButtonCount = 32;
// Byte offsets of the first two joystick axes in the joystick format.
inline constexpr std::uint32_t kJoystickOffsetX = 0;
inline constexpr std::uint32_t kJoystickOffsetY = 4;
// A hat that is not pressed; pressed hats give hundredths of degrees clockwise from up.
inline constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;
// Wheel movement of one notch.
inline constexpr int kWheelDelta = 120;

// A device to create: the system keyboard, the system mouse, or a game controller by the
// instance that enumeration gave.
struct InputDeviceId {
    InputDeviceKind kind = InputDeviceKind::Keyboard;
    int instance = 0;
};

class DirectInputDevice {
public:
    virtual ~DirectInputDevice() = default;  // unacquires and releases

    // The standard data format of a kind; it must match the device.
    virtual InputResult SetDataFormat(InputDeviceKind format) = 0;
    virtual InputResult SetCooperativeLevel(WindowHandle window, std::uint32_t flags) = 0;
    // The range an axis of a game controller reports, by its byte offset in the format.
    virtual InputResult SetAxisRange(std::uint32_t offset, std::int32_t min, std::int32_t max) = 0;
    // kDiOk, kDiNoEffect when already acquired, or a failure.
    virtual InputResult Acquire() = 0;
    virtual InputResult Unacquire() = 0;
    // Game controllers take their state from the host here; other devices give kDiNoEffect.
    virtual InputResult Poll() = 0;
    // The state in the device's data format; size must be that format's size.
    virtual InputResult GetDeviceState(void* data, std::size_t size) = 0;
};

class DirectInput {
public:
    virtual ~DirectInput() = default;

    // The attached game controllers, in the host's order.
    virtual std::vector<InputDeviceId> EnumGameControllers() = 0;
    // Null when the device cannot be created. A device may outlive the object and the source.
    virtual std::unique_ptr<DirectInputDevice> CreateDevice(const InputDeviceId& id) = 0;
};

class InputSource {
public:
    virtual ~InputSource() = default;

    // Null when the input object cannot be created.
    virtual std::unique_ptr<DirectInput> CreateDirectInput(std::uint32_t version) = 0;

    // The system cursor in client pixels of the window's 640 x 480 space (scaled when the
    // window shows the frame letterboxed); positions outside the client area are possible.
    // False when the window is unknown.
    virtual bool GetCursorPos(WindowHandle window, int& x, int& y) = 0;
    // Moves the system cursor to a client position of the window.
    virtual bool SetCursorPos(WindowHandle window, int x, int y) = 0;
};

}  // namespace platform
