// A headless device at an output rate with one DirectSound object, and buffers that release
// themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sound/HeadlessSoundDevice.h"

namespace fixtures {

// Fixture that owns the device and one DirectSound object already at priority level. A test makes
// buffers, fills and plays them, and nothing is mixed until it pumps the device.
template <std::uint32_t OutputRate>
class MixerTestAt : public ::testing::Test {
protected:
    static constexpr std::uint32_t kRate = OutputRate;
    // 10 ms of 16-bit stereo at kRate.
    static constexpr std::uint32_t kPeriodBytes = kRate / 100 * 4;

    void SetUp() override {
        ASSERT_EQ(device_.Create(&ds_), platform::kDsOk);
        ASSERT_EQ(ds_->SetCooperativeLevel(1, platform::kDsSclPriority), platform::kDsOk);
    }
    // Buffers go before the object that made them. A test must not release a buffer it got from
    // Make, as it would be released again here.
    void TearDown() override {
        for (platform::DirectSoundBuffer* b : buffers_) {
            b->Release();
        }
        ds_->Release();
    }

    // A failed creation is reported without ending the test, and null comes back, so callers check
    // the pointer before using it.
    platform::DirectSoundBuffer* Make(const platform::WaveFormat& format, std::uint32_t bytes) {
        platform::SoundBufferDesc desc;
        desc.flags = platform::kDsbCapsCtrlVolume;
        desc.bufferBytes = bytes;
        desc.format = &format;
        platform::DirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds_->CreateSoundBuffer(desc, &buffer), platform::kDsOk);
        if (buffer) {
            buffers_.push_back(buffer);
        }
        return buffer;
    }

    // Copies only the length Lock granted, so bytes that would run past the buffer's end are
    // dropped, not wrapped to its start.
    static void Write(platform::DirectSoundBuffer* buffer, std::uint32_t offset,
                      const std::vector<std::uint8_t>& bytes) {
        void* region = nullptr;
        std::uint32_t got = 0;
        ASSERT_EQ(buffer->Lock(offset, static_cast<std::uint32_t>(bytes.size()), &region, &got, 0),
                  platform::kDsOk);
        std::memcpy(region, bytes.data(), got);
        ASSERT_EQ(buffer->Unlock(region, got), platform::kDsOk);
    }

    // A buffer of 16-bit stereo at the output rate holding these samples.
    platform::DirectSoundBuffer* Holding(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        platform::DirectSoundBuffer* buffer =
            Make(platform::PcmFormat(2, kRate, 16), static_cast<std::uint32_t>(bytes.size()));
        if (buffer) {
            Write(buffer, 0, bytes);
        }
        return buffer;
    }

    // Clearing first leaves only this call's frames in the result, two interleaved samples per
    // frame: 100 frames give 200 values.
    std::vector<std::int16_t> PumpSamples(std::size_t frames) {
        device_.ClearCaptured();
        device_.Pump(frames);
        return device_.Captured();
    }

    platform::HeadlessSoundDevice device_{kRate};
    platform::DirectSound* ds_ = nullptr;
    std::vector<platform::DirectSoundBuffer*> buffers_;
};

using MixerTest = MixerTestAt<8000>;

}  // namespace fixtures
