// The device side shared by the SDL and the headless input sources: devices that keep the
// original's acquisition rules and data formats over what a backend feeds in (keys, buttons,
// movement, the wheel, the foreground, the game controllers it reads).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/InputSource.h"

namespace platform {

namespace detail {
struct InputFeed;
}

// One game controller as the host reads it: axes from -32768 to 32767 (centre 0) in the order
// of the joystick format, hats in hundredths of degrees (kPovCentred when released), buttons.
struct ControllerReading {
    bool attached = true;
    std::array<std::int32_t, kJoystickAxisCount> axes{};
    std::array<std::uint32_t, kJoystickPovCount> povs{kPovCentred, kPovCentred, kPovCentred,
                                                      kPovCentred};
    std::array<bool, kJoystickButtonCount> buttons{};
};

// The calls a fault can be injected into.
enum class InputCall { Create, SetDataFormat, SetCooperativeLevel, Acquire, Poll, GetDeviceState };

class FeedInputSource : public InputSource {
public:
    FeedInputSource();
    FeedInputSource(const FeedInputSource&) = delete;
    FeedInputSource& operator=(const FeedInputSource&) = delete;
    // Devices still alive afterwards report their input as lost.
    ~FeedInputSource() override;

    std::unique_ptr<DirectInput> CreateDirectInput(std::uint32_t version) override;

    // Input objects and devices of this source that are still alive.
    int LiveDirectInputCount() const;
    int LiveDeviceCount() const;

protected:
    // Host events. Keys are scan codes; buttons 0 left, 1 right, 2 middle, 3 the fourth.
    void FeedKey(std::uint8_t code, bool down);
    void FeedButton(int button, bool down);
    void FeedMotion(int dx, int dy);
    void FeedWheel(int dz);
    // Losing the foreground takes the acquired foreground devices away and releases every key
    // and button; foreground devices cannot be acquired until it comes back.
    void FeedFocus(bool focused);
    // Every acquired device loses its input, as after a device reset by the system.
    void FeedInputLost();

    // Backend hooks. False makes the input object fail to be created.
    virtual bool DirectInputAvailable();
    // The controllers attached now, as instances for InputDeviceId.
    virtual std::vector<int> ListControllers() { return {}; }
    // The host's state of a listed controller; false when it cannot be read.
    virtual bool ReadController(int instance, ControllerReading& reading);
    // A failure to return from a call instead of its normal result; kDiOk for none.
    virtual InputResult Fault(InputDeviceKind kind, InputCall call);
    // Runs once per poll of a keyboard: at each state read, and at an acquisition of a device
    // not acquired, except the first one (made at creation) and one that follows a failed read
    // (the engine acquires then, in the same poll).
    virtual void OnKeyboardPoll() {}

private:
    friend struct detail::InputFeed;
    std::shared_ptr<detail::InputFeed> feed_;
};

}  // namespace platform
