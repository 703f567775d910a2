/*
 * Starts, shares and ends sound output through one module object made on first use.
 * InitDirectSound obtains the device, sets its cooperative level and makes the primary buffer, and
 * sets the available flag only after all three. Other sound buffers are then made through
 * CreateDirectSoundBuffer. ReleaseDirectSound takes everything down in reverse, so the module can
 * be started again.
 */
#include "sound/DirectSoundModule.h"

#include <string>

#include "platform/Platform.h"
#include "shift_jis_texts.h"
#include "sound/SoundBufferTable.h"

namespace {

struct DeviceModule {
    platform::DirectSound* device = nullptr;
    platform::DirectSoundBuffer* primary = nullptr;
    platform::WindowHandle window = platform::kNoWindow;
    int available = 0;
    std::string errorText;
};

DeviceModule& Module() {
    static DeviceModule module;
    return module;
}

void ReleaseDevice(DeviceModule& m) {
    if (m.device) {
        m.device->Release();
        m.device = nullptr;
    }
}

}  // namespace

int InitDirectSound(platform::WindowHandle window) {
    DeviceModule& m = Module();
    m.available = 0;
    m.window = window;
    platform::SoundDevice* facility = platform::Current().sound;
    // A device kept from an earlier call is used again; Create runs only when there is none.
    if (m.device == nullptr &&
        (facility == nullptr || facility->Create(&m.device) < 0 || m.device == nullptr)) {
        m.device = nullptr;
        m.errorText = sjis::kText4SoundObject;
        return 0;
    }
    // The priority level is tried first, and the normal level only if that is refused.
    if (m.device->SetCooperativeLevel(window, platform::kDsSclPriority) < 0 &&
        m.device->SetCooperativeLevel(window, platform::kDsSclNormal) < 0) {
        ReleaseDevice(m);
        m.errorText = sjis::kText5SoundLevel;
        return 0;
    }
    if (m.primary == nullptr) {
        platform::SoundBufferDesc desc;
        desc.flags = platform::kDsbCapsPrimaryBuffer | platform::kDsbCapsCtrlVolume;
        if (m.device->CreateSoundBuffer(desc, &m.primary) < 0 || m.primary == nullptr) {
            m.primary = nullptr;
            m.errorText = sjis::kText6SoundPrimary;
            ReleaseDevice(m);
            return 0;
        }
    }
    m.available = 1;
    return 1;
}

void ReleaseDirectSound() {
    DeviceModule& m = Module();
    // Sound buffers go first because they were made by this device and their refill threads may
    // still be using them.
    DeleteAllSoundBuffers();
    if (m.primary) {
        m.primary->Release();
        m.primary = nullptr;
    }
    ReleaseDevice(m);
    m.available = 0;
}

void ResetDirectSoundModule() {
    ReleaseDirectSound();
    // Releasing comes first: overwriting the module would drop the device and primary pointers
    // without releasing them.
    Module() = DeviceModule();
}

const char* GetSoundErrorText() {
    return Module().errorText.c_str();
}

int SoundAvailable() {
    return Module().available;
}

platform::SoundResult CreateDirectSoundBuffer(const platform::SoundBufferDesc& desc,
                                              platform::DirectSoundBuffer** buffer) {
    platform::DirectSound* device = Module().device;
    if (device == nullptr) {
        if (buffer) {
            *buffer = nullptr;
        }
        return platform::kDsErrInvalidCall;
    }
    return device->CreateSoundBuffer(desc, buffer);
}
