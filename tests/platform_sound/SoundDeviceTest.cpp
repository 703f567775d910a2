/*
 * Checks the result codes and state rules of the DirectSound replacement on a headless device,
 * without listening to any sound. One test makes its own device to follow creation, cooperative
 * level and release; the others use the fixture's ready device and go through buffer creation,
 * locking and volume. Failures are provoked through the device's fault settings: the flags hold
 * until they are cleared, while the counters are used up by the calls they fail.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/sound/HeadlessSoundDevice.h"
#include "platform_sound/MixerTestSupport.h"

namespace {

using namespace platform;
using fixtures::MixerTest;

TEST(SoundDeviceTest, CreationAndCooperativeLevelFailOnRequest) {
    HeadlessSoundDevice device;
    DirectSound* ds = nullptr;
    device.Faults().failCreate = true;
    EXPECT_EQ(device.Create(&ds), kDsErrNoDriver);
    // A failed creation must leave no object behind in the caller's pointer.
    EXPECT_EQ(ds, nullptr);
    device.Faults().failCreate = false;
    ASSERT_EQ(device.Create(&ds), kDsOk);
    EXPECT_EQ(device.LiveDevices(), 1);

    EXPECT_EQ(ds->SetCooperativeLevel(kNoWindow, kDsSclNormal), kDsErrInvalidParam);
    EXPECT_EQ(ds->SetCooperativeLevel(7, 9), kDsErrInvalidParam);
    device.Faults().refusePriorityLevel = true;
    // Only the sign is checked: errors are negative, and the exact code for a refused level is
    // left open.
    EXPECT_LT(ds->SetCooperativeLevel(7, kDsSclPriority), 0);
    // Refusing priority leaves the normal level available, so a caller can fall back to it.
    EXPECT_EQ(ds->SetCooperativeLevel(7, kDsSclNormal), kDsOk);
    EXPECT_EQ(device.CooperativeLevel(), kDsSclNormal);
    device.Faults().refuseNormalLevel = true;
    EXPECT_LT(ds->SetCooperativeLevel(7, kDsSclNormal), 0);
    ds->Release();
    EXPECT_EQ(device.LiveDevices(), 0);
}

// Each case starts from a valid description and changes what its name says, so the result can be
// put down to that change.
TEST_F(MixerTest, BufferDescriptionsAreCheckedLikeDirectSound) {
    struct Case {
        const char* what;
        std::function<void(SoundBufferDesc&, WaveFormat&)> change;
        SoundResult expected;
    };
    const Case cases[] = {
        {"plain 16-bit stereo", [](auto&, auto&) {}, kDsOk},
        {"8-bit mono", [](auto&, auto& f) { f = PcmFormat(1, 22050, 8); }, kDsOk},
        {"smallest size", [](auto& d, auto&) { d.bufferBytes = 4; }, kDsOk},
        {"too small", [](auto& d, auto&) { d.bufferBytes = 3; }, kDsErrInvalidParam},
        {"too large", [](auto& d, auto&) { d.bufferBytes = 0x10000000; }, kDsErrInvalidParam},
        {"no format", [](auto& d, auto&) { d.format = nullptr; }, kDsErrInvalidParam},
        {"old description size", [](auto& d, auto&) { d.size = 20; }, kDsErrInvalidParam},
        {"not PCM", [](auto&, auto& f) { f.formatTag = 2; }, kDsErrBadFormat},
        {"three channels", [](auto&, auto& f) { f = PcmFormat(3, 8000, 16); }, kDsErrBadFormat},
        {"12 bits", [](auto&, auto& f) { f = PcmFormat(2, 8000, 12); }, kDsErrBadFormat},
        {"rate below 100", [](auto&, auto& f) { f = PcmFormat(2, 99, 16); }, kDsErrBadFormat},
        {"rate above 200000", [](auto&, auto& f) { f = PcmFormat(2, 200001, 16); },
         kDsErrBadFormat},
        {"wrong block align", [](auto&, auto& f) { f.blockAlign = 2; }, kDsErrBadFormat},
        {"zero byte rate", [](auto&, auto& f) { f.avgBytesPerSec = 0; }, kDsErrBadFormat},
        {"primary",
         [](auto& d, auto&) {
             // The reset also clears the size and format, which this case shows a primary buffer
             // can do without.
             d = {};
             d.flags = kDsbCapsPrimaryBuffer | kDsbCapsCtrlVolume;
         },
         kDsOk},
        {"primary with bytes",
         [](auto& d, auto&) {
             // The 1024 bytes set by the loop remain; with the format removed, the size is what
             // must cause the refusal.
             d.flags = kDsbCapsPrimaryBuffer;
             d.format = nullptr;
         },
         kDsErrInvalidParam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case because the change may alter it. The description points at this
        // object, so edits to the format reach the call.
        WaveFormat format = PcmFormat(2, 8000, 16);
        SoundBufferDesc desc;
        desc.flags = kDsbCapsCtrlVolume | kDsbCapsGlobalFocus | kDsbCapsLocDefer;
        desc.bufferBytes = 1024;
        desc.format = &format;
        c.change(desc, format);
        // Starts as a junk non-null value, so the check below proves that a failed creation writes
        // null. It must never be dereferenced.
        DirectSoundBuffer* buffer = reinterpret_cast<DirectSoundBuffer*>(1);
        EXPECT_EQ(ds_->CreateSoundBuffer(desc, &buffer), c.expected);
        EXPECT_EQ(buffer != nullptr, c.expected == kDsOk);
        if (buffer) {
            buffer->Release();
        }
    }
    // Releasing the created buffers must also take them out of the mixer, or later mixing would
    // reach dead objects.
    EXPECT_EQ(device_.Mixer().BufferCount(), 0u);
}

// The counter covers one creation: the first fails and the second, through Make, works.
TEST_F(MixerTest, BufferCreationFailsOnRequest) {
    device_.Faults().failBufferCreations = 1;
    WaveFormat format = PcmFormat(2, 8000, 16);
    SoundBufferDesc desc;
    desc.bufferBytes = 64;
    desc.format = &format;
    DirectSoundBuffer* buffer = nullptr;
    EXPECT_LT(ds_->CreateSoundBuffer(desc, &buffer), 0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_NE(Make(format, 64), nullptr);
}

TEST_F(MixerTest, NewBuffersHoldSilence) {
    // Unsigned 8-bit sound is silent at 0x80 and signed 16-bit sound at 0, so the fill depends on
    // the format.
    for (std::uint16_t bits : {8, 16}) {
        DirectSoundBuffer* buffer = Make(PcmFormat(1, 8000, bits), 16);
        void* region = nullptr;
        std::uint32_t got = 0;
        ASSERT_EQ(buffer->Lock(0, 16, &region, &got, 0), kDsOk);
        const auto* bytes = static_cast<const std::uint8_t*>(region);
        for (std::uint32_t i = 0; i < got; ++i) {
            EXPECT_EQ(bytes[i], bits == 8 ? 0x80 : 0) << "bits " << bits << " byte " << i;
        }
        buffer->Unlock(region, 0);
    }
}

TEST_F(MixerTest, LockTakesOneRegionCutAtTheEnd) {
    DirectSoundBuffer* buffer = Make(PcmFormat(2, 8000, 16), 100);
    void* region = nullptr;
    // Preset to a nonzero value, so the check for 0 shows that the failing Lock wrote it.
    std::uint32_t got = 7;
    EXPECT_EQ(buffer->Lock(0, 0, &region, &got, 0), kDsErrInvalidParam);
    EXPECT_EQ(got, 0u);
    // An offset equal to the size is already outside; the last valid one here is 99.
    EXPECT_EQ(buffer->Lock(100, 4, &region, &got, 0), kDsErrInvalidParam);
    // Forty bytes from offset 90 of 100 are cut to 10. The caller must use the returned length.
    ASSERT_EQ(buffer->Lock(90, 40, &region, &got, 0), kDsOk);
    EXPECT_EQ(got, 10u);
    void* second = nullptr;
    std::uint32_t secondBytes = 0;
    // Just one lock can be held at a time, even for a range that does not overlap the first.
    EXPECT_EQ(buffer->Lock(0, 4, &second, &secondBytes, 0), kDsErrInvalidCall);
    int elsewhere = 0;
    // A pointer that is not the locked region is refused and the lock stays, as the proper Unlock
    // after it still works.
    EXPECT_EQ(buffer->Unlock(&elsewhere, 4), kDsErrInvalidParam);
    EXPECT_EQ(buffer->Unlock(region, got), kDsOk);
    EXPECT_EQ(buffer->Unlock(region, got), kDsErrInvalidParam);
}

TEST_F(MixerTest, OnlyTheUnlockedBytesAreKept) {
    DirectSoundBuffer* buffer = Make(PcmFormat(2, 8000, 16), 8);
    void* region = nullptr;
    std::uint32_t got = 0;
    ASSERT_EQ(buffer->Lock(0, 8, &region, &got, 0), kDsOk);
    std::memset(region, 0x11, got);
    // Only 3 of the 8 written bytes are committed: bytes 0 to 2 change and byte 3 keeps the old
    // silence.
    ASSERT_EQ(buffer->Unlock(region, 3), kDsOk);
    ASSERT_EQ(buffer->Lock(0, 8, &region, &got, 0), kDsOk);
    const auto* bytes = static_cast<const std::uint8_t*>(region);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0);
    buffer->Unlock(region, 0);
}

// The two faults differ in what they leave behind. A failed Lock takes no lock, so the next
// attempt succeeds at once.
TEST_F(MixerTest, LockAndUnlockFailOnRequest) {
    DirectSoundBuffer* buffer = Make(PcmFormat(2, 8000, 16), 8);
    void* region = nullptr;
    std::uint32_t got = 0;
    device_.Faults().failLocks = 1;
    EXPECT_EQ(buffer->Lock(0, 8, &region, &got, 0), kDsErrBufferLost);
    ASSERT_EQ(buffer->Lock(0, 8, &region, &got, 0), kDsOk);
    std::memset(region, 0x22, got);
    device_.Faults().failUnlocks = 1;
    EXPECT_LT(buffer->Unlock(region, got), 0);
    // A failed unlock ends the lock and drops what was written.
    ASSERT_EQ(buffer->Lock(0, 8, &region, &got, 0), kDsOk);
    EXPECT_EQ(static_cast<const std::uint8_t*>(region)[0], 0);
    EXPECT_EQ(buffer->Unlock(region, 0), kDsOk);
}

// Values outside -10000 to 0 are accepted and clamped, not refused, so SetVolume succeeds in every
// case.
TEST_F(MixerTest, VolumeIsClampedToTheDirectSoundRange) {
    DirectSoundBuffer* buffer = Make(PcmFormat(2, 8000, 16), 8);
    struct Case {
        std::int32_t set, expected;
    } cases[] = {{0, 0}, {-1, -1}, {-10000, -10000}, {5, 0}, {-20000, -10000}, {-602, -602}};
    for (const Case& c : cases) {
        ASSERT_EQ(buffer->SetVolume(c.set), kDsOk);
        // One is outside the valid range, so a GetVolume that wrote nothing would fail each case.
        std::int32_t volume = 1;
        ASSERT_EQ(buffer->GetVolume(&volume), kDsOk);
        EXPECT_EQ(volume, c.expected) << c.set;
    }
}

}  // namespace
