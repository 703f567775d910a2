/*
 * Gives system devices their shared life: creation from the input object, acquisition, reading and
 * release. A created device enters a list, through which the module polls, reacquires and releases
 * it. The list holds plain pointers and does not own the objects; an entry stays until
 * ReleaseInputDevices, so a listed object must live until then.
 */
#include "input/InputDevice.h"

#include <algorithm>
#include <vector>

#include "input/DirectInputModule.h"

namespace {

constexpr std::uint32_t kCooperativeLevel = platform::kCoopNonExclusive | platform::kCoopForeground;
static_assert(kCooperativeLevel == 6);

std::vector<InputDevice*>& DeviceList() {
    static std::vector<InputDevice*> devices;
    return devices;
}

}  // namespace

void InputDevice::Release() {
    if (device_) {
        device_->Unacquire();
        device_.reset();
    }
    acquired_ = 0;
}

int InputDevice::Acquire() {
    if (acquired_ == 1 || !device_) {
        return 1;
    }
    // "Already acquired" is an acquisition too: counting it as a failure would keep a device
    // that the input object still holds unread for good.
    acquired_ = platform::InputSucceeded(device_->Acquire()) ? 1 : 0;
    return 1;
}

int InputDevice::Reacquire() {
    acquired_ = 0;
    return Acquire();
}

int InputDevice::CreateSystemDevice(platform::InputDeviceKind kind, platform::WindowHandle window) {
    platform::DirectInput* input = GetDirectInputObject();
    if (!input) {
        return 0;
    }
    // Held locally until every set-up step has succeeded, so a failure leaves device_ as it was
    // and the new device is released on return.
    std::unique_ptr<platform::DirectInputDevice> device = input->CreateDevice({kind, 0});
    if (!device || !platform::InputSucceeded(device->SetDataFormat(kind)) ||
        !platform::InputSucceeded(device->SetCooperativeLevel(window, kCooperativeLevel))) {
        return 0;
    }
    device_ = std::move(device);
    acquired_ = 0;
    RegisterInputDevice(this);
    // The result is not needed: a device that cannot be acquired yet is created all the same, and
    // later polls try again.
    Acquire();
    return 1;
}

bool InputDevice::ReadState(void* data, std::size_t size) {
    // Testing acquired_ first also guards the pointer, since Acquire sets it to 1 only when there
    // is a device.
    if (acquired_ == 1 && platform::InputSucceeded(device_->GetDeviceState(data, size))) {
        return true;
    }
    acquired_ = 0;
    return false;
}

void RegisterInputDevice(InputDevice* device) {
    std::vector<InputDevice*>& devices = DeviceList();
    // An object created a second time keeps its one entry and is still polled once per frame.
    if (device && std::find(devices.begin(), devices.end(), device) == devices.end()) {
        devices.push_back(device);
    }
}

void PollInputDevices() {
    for (InputDevice* device : DeviceList()) {
        device->Poll();
    }
}

void ReacquireInputDevices() {
    for (InputDevice* device : DeviceList()) {
        device->Reacquire();
    }
}

void ReleaseInputDevices() {
    for (InputDevice* device : DeviceList()) {
        device->Release();
    }
    DeviceList().clear();
}
