/*
 * Exercises the module-level sound functions: starting the device, making buffers, releasing it,
 * and the text a failed start leaves behind. The fixture puts a HeadlessSoundDevice into the
 * installed platform bundle, and the tests set faults on that device and read its state back. The
 * module keeps state between calls, so the fixture resets it before and after each test.
 */
#include "sound/DirectSoundModule.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "platform/sound/HeadlessSoundDevice.h"
#include "sound/SoundBufferTable.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using platform::HeadlessSoundDevice;

class DirectSoundModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDirectSoundModule();
        // The bundle is copied and only its sound member replaced, so the other facilities stay
        // installed as they were.
        platform::Platform bundle = platform::Current();
        bundle.sound = &device_;
        platform::Install(bundle);
    }
    void TearDown() override { ResetDirectSoundModule(); }

    test_support::TempProgramFolder folder_;
    HeadlessSoundDevice device_;
};

TEST_F(DirectSoundModuleTest, StartsAndReleasesTheDevice) {
    EXPECT_STREQ(GetSoundErrorText(), "");
    EXPECT_EQ(SoundAvailable(), 0);
    ASSERT_EQ(InitDirectSound(5), 1);
    EXPECT_EQ(SoundAvailable(), 1);
    EXPECT_EQ(device_.CooperativeLevel(), platform::kDsSclPriority);
    EXPECT_EQ(device_.LiveDevices(), 1);
    EXPECT_STREQ(GetSoundErrorText(), "");

    // Buffers are deleted before the device goes.
    CreateStaticSoundBuffer();
    CreateStreamSoundBuffer();
    ReleaseDirectSound();
    EXPECT_EQ(SoundAvailable(), 0);
    EXPECT_EQ(device_.LiveDevices(), 0);
    EXPECT_EQ(GetSoundBuffer(0), nullptr);
    EXPECT_EQ(device_.Mixer().BufferCount(), 0u);
}

TEST_F(DirectSoundModuleTest, FallsBackToTheNormalLevel) {
    device_.Faults().refusePriorityLevel = true;
    ASSERT_EQ(InitDirectSound(5), 1);
    EXPECT_EQ(device_.CooperativeLevel(), platform::kDsSclNormal);
}

TEST_F(DirectSoundModuleTest, EachFailedStepHasItsText) {
    struct Case {
        const char* what;
        void (*fault)(platform::SoundFaults&);
        std::string text;
    } cases[] = {
        {"no device", [](platform::SoundFaults& f) { f.failCreate = true; },
         "DirectSoundオブジェクトの生成に失敗しました"_sjis},
        {"no level",
         [](platform::SoundFaults& f) {
             f.refusePriorityLevel = true;
             f.refuseNormalLevel = true;
         },
         "DirectSound強調レベルの設定に失敗しました"_sjis},
        {"no primary buffer", [](platform::SoundFaults& f) { f.failBufferCreations = 1; },
         "DirectSoundPrimaryBufferの生成に失敗しました。"_sjis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case keeps one case's faults from reaching the next. The reset
        // that closes the loop body runs while this device still exists.
        HeadlessSoundDevice device;
        platform::Platform bundle = platform::Current();
        bundle.sound = &device;
        platform::Install(bundle);
        c.fault(device.Faults());
        EXPECT_EQ(InitDirectSound(5), 0);
        EXPECT_EQ(SoundAvailable(), 0);
        EXPECT_EQ(std::string(GetSoundErrorText()), c.text);
        // The level and primary buffer cases fail after the device was made, so this also checks
        // that a failed start gives the device back.
        EXPECT_EQ(device.LiveDevices(), 0);
        ResetDirectSoundModule();
    }
}

TEST_F(DirectSoundModuleTest, NoSoundFacilityIsAFailedStart) {
    platform::Platform bundle = platform::Current();
    bundle.sound = nullptr;
    platform::Install(bundle);
    // A null facility reports the same text as a device that could not be created.
    EXPECT_EQ(InitDirectSound(5), 0);
    EXPECT_EQ(std::string(GetSoundErrorText()), "DirectSoundオブジェクトの生成に失敗しました"_sjis);
}

TEST_F(DirectSoundModuleTest, BuffersNeedAStartedDevice) {
    platform::WaveFormat format;
    platform::SoundBufferDesc desc;
    desc.format = &format;
    desc.bufferBytes = 64;
    platform::DirectSoundBuffer* buffer = nullptr;
    // InitDirectSound is not called here. Negative results are failures, and the out pointer must
    // stay null.
    EXPECT_LT(CreateDirectSoundBuffer(desc, &buffer), 0);
    EXPECT_EQ(buffer, nullptr);
}

}  // namespace
