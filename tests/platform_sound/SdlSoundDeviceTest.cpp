/*
 * Plays a looping buffer through SDL's dummy audio driver and polls its position until the
 * callback has moved it.
 */
#include "platform/sound/SdlSoundDevice.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The SDL backend on the dummy driver: the audio callback runs the mixer in real time.
TEST(SdlSoundDeviceTest, DummyDriverMixesInRealTime) {
    // Must come before Create, since SDL picks its driver when audio starts.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSoundDevice device;
    DirectSound* ds = nullptr;
    ASSERT_EQ(device.Create(&ds), kDsOk) << SDL_GetError();
    ASSERT_EQ(ds->SetCooperativeLevel(1, kDsSclPriority), kDsOk);
    const WaveFormat format = PcmFormat(2, 44100, 16);
    SoundBufferDesc desc;
    desc.bufferBytes = format.avgBytesPerSec;
    desc.format = &format;
    DirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(desc, &buffer), kDsOk);
    ASSERT_EQ(buffer->Play(0, 0, kDsbPlayLooping), kDsOk);
    std::uint32_t play = 0, write = 0;
    // Gives up after about five seconds of waiting, so a callback that never runs fails the check
    // below instead of hanging.
    for (int waited = 0; write == 0 && waited < 5000; waited += 5) {
        SDL_Delay(5);
        buffer->GetCurrentPosition(&play, &write);
    }
    EXPECT_GT(write, 0u);
    // The position moves in whole steps of 1764 bytes: 441 frames of 4 bytes, or 10 ms.
    EXPECT_EQ(write % 1764, 0u);
    buffer->Release();
    ds->Release();
}

}  // namespace
