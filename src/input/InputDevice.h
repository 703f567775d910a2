// The base of the keyboard and the mouse: a device of the input object, whether it counts as
// acquired, and the list of created devices that every frame polls in creation order.
#pragma once

#include <memory>

#include "platform/WindowHandle.h"
#include "platform/input/InputSource.h"

class InputDevice {
public:
    InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;
    virtual ~InputDevice() = default;

    // Unacquires and releases the device.
    virtual void Release();
    // 1 when the device was created, set up for the window and listed; 0 on a failed step.
    virtual int Create(platform::WindowHandle window) = 0;
    virtual void Poll() = 0;

    // Nothing while acquired; otherwise tries, and counts the device as acquired only when the
    // input object reports it so. The next poll tries again after a failure. Always 1.
    int Acquire();
    // Acquires again whatever the device counted as before.
    int Reacquire();

    bool IsCreated() const { return device_ != nullptr; }
    int IsAcquired() const { return acquired_; }

protected:
    // The creation steps of the system keyboard and mouse: the device, its standard format,
    // the non-exclusive foreground level for the window, the list, the first acquisition.
    // A device made before a failed step is released again.
    int CreateSystemDevice(platform::InputDeviceKind kind, platform::WindowHandle window);
    // The first failed read marks the device unacquired.
    bool ReadState(void* data, std::size_t size);

    std::unique_ptr<platform::DirectInputDevice> device_;
    int acquired_ = 0;
};

// The devices of the list; a null or already listed device is ignored.
void RegisterInputDevice(InputDevice* device);
void PollInputDevices();
void ReacquireInputDevices();
// Releases every listed device and empties the list.
void ReleaseInputDevices();
