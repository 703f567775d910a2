// A program folder with a sound device installed and DirectSound started on it; everything
// the sound module keeps is reset when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SingletonHolder.h"
#include "platform/Platform.h"
#include "platform/sound/HeadlessSoundDevice.h"
#include "save/BlockFile.h"
#include "save/ConfigFile.h"
#include "sound/DirectSoundModule.h"
#include "sound/ScriptedSoundDevice.h"
#include "sound/SoundManager.h"
#include "support/TempProgramFolder.h"

namespace fixtures {

inline constexpr platform::WindowHandle kTestWindow = 7;
// The headless mixer's output rate; the sounds of the tests are made at it.
inline constexpr std::uint32_t kMixRate = 8000;

template <typename Device, auto... DeviceArguments>
class SoundTestWith : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Platform bundle = platform::Current();
        bundle.sound = &device_;
        platform::Install(bundle);
        ASSERT_EQ(InitDirectSound(kTestWindow), 1);
    }
    void TearDown() override {
        SingletonHolder<SoundManager>::Global().DestroyInstance();
        ResetDirectSoundModule();
        ConfigFile().Reset();
    }

    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        folder_.WriteHostFile(name, bytes);
    }
    static void SetSetting(const char* name, int value) { *ConfigValue(name, 0) = value; }

    test_support::TempProgramFolder folder_;
    Device device_{DeviceArguments...};
};

using MixedSoundTest = SoundTestWith<platform::HeadlessSoundDevice, kMixRate>;
using ScriptedSoundTest = SoundTestWith<ScriptedSoundDevice>;

}  // namespace fixtures
