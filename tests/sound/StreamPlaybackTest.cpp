#include <SDL.h>
#include <gtest/gtest.h>

#include "platform_sound/RiffFixtures.h"
#include "sound/OggEncoder.h"
#include "sound/SoundBufferTable.h"
#include "sound/SoundTestSupport.h"
#include "sound/StreamSoundBuffer.h"

namespace {

using fixtures::kMixRate;
using fixtures::PcmShape;

// Streams through the real mixer. The test pumps the mixer and, after each step, waits until
// the refill thread has finished a pass that saw the new cursors.
class StreamPlaybackTest : public fixtures::MixedSoundTest {
protected:
    std::vector<std::int16_t> WriteSound(const char* name, std::size_t frames) {
        std::vector<std::int16_t> samples = fixtures::Pattern(frames * 2, 5);
        WriteFile(name, fixtures::Wav(PcmShape{}, fixtures::BytesOf(samples)));
        return samples;
    }
    // Waits no longer once the stream has ended its thread.
    void Step(std::size_t frames, SoundBuffer& stream) {
        device_.Pump(frames);
        const std::uint64_t seen = device_.Mixer().PositionQueries();
        for (int waited = 0;
             device_.Mixer().PositionQueries() < seen + 3 && stream.IsPlaying() && waited < 5000;
             ++waited) {
            SDL_Delay(1);
        }
    }
    void ExpectRepeated(const std::vector<std::int16_t>& source) {
        const std::vector<std::int16_t>& out = device_.Captured();
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], source[i % source.size()]) << "sample " << i << " of " << out.size();
        }
    }
};

TEST_F(StreamPlaybackTest, LoopingStreamRepeatsTheSourceOverManyRingLaps) {
    // Three seconds through a ring of two: every lap ends in a shortfall at the ring's end.
    const std::vector<std::int16_t> source = WriteSound("m.wav", 3 * kMixRate);
    StreamSoundBuffer music;
    ASSERT_EQ(music.Load("m.wav", 1), 0);
    music.PlayLoop();
    // Steps of uneven sizes, some long, so that passes cross the ring's end at many points.
    const std::size_t steps[] = {kMixRate * 7 / 10, kMixRate * 13 / 100, kMixRate * 41 / 100};
    for (int i = 0; i < 36; ++i) {
        Step(steps[i % 3], music);
    }
    EXPECT_EQ(music.IsPlaying(), 1);
    ExpectRepeated(source);
    music.Stop();
}

TEST_F(StreamPlaybackTest, ShortLoopRepeatsWithoutAGap) {
    const std::vector<std::int16_t> source = WriteSound("s.wav", kMixRate / 2);
    StreamSoundBuffer music;
    ASSERT_EQ(music.Load("s.wav", 1), 0);
    music.PlayLoop();
    for (int i = 0; i < 40; ++i) {
        Step(kMixRate / 10 + 7, music);  // steps that do not divide the sound
    }
    ExpectRepeated(source);
    music.Stop();
}

TEST_F(StreamPlaybackTest, LoopingOggRepeatsEveryFrame) {
    // 4007 frames: a play time that, times the byte rate, lands just under the last frame.
    const std::vector<std::uint8_t> file =
        fixtures::EncodeOgg(fixtures::Tone(4007, 2, kMixRate), 2, kMixRate);
    const std::vector<std::int16_t> source = fixtures::DecodeOgg(file);
    ASSERT_EQ(source.size(), 2u * 4007);
    WriteFile("m.ogg", file);
    StreamSoundBuffer music;
    ASSERT_EQ(music.Load("m.ogg", 1), 0);
    music.PlayLoop();
    for (int i = 0; i < 40; ++i) {
        Step(kMixRate / 10 + 7, music);
    }
    ExpectRepeated(source);
    music.Stop();
}

TEST_F(StreamPlaybackTest, OnceThroughStopsJustBeforeTheEnd) {
    const std::vector<std::int16_t> source = WriteSound("o.wav", kMixRate / 4);
    StreamSoundBuffer music;
    ASSERT_EQ(music.Load("o.wav", 1), 0);
    music.Play();
    for (int i = 0; i < 80 && music.IsPlaying(); ++i) {
        Step(kMixRate / 100, music);
    }
    EXPECT_EQ(music.IsPlaying(), 0);
    device_.Pump(kMixRate / 10);
    // The source, up to some point in its last 20 ms and a step, then silence.
    const std::vector<std::int16_t>& out = device_.Captured();
    std::size_t heard = 0;
    while (heard < out.size() && heard < source.size() && out[heard] == source[heard]) {
        ++heard;
    }
    EXPECT_GE(heard, source.size() - 2 * (kMixRate / 50 + kMixRate / 100));
    for (std::size_t i = heard; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0) << "sample " << i;
    }
}

TEST_F(StreamPlaybackTest, StopSilencesAndRewinds) {
    const std::vector<std::int16_t> source = WriteSound("m.wav", 3 * kMixRate);
    StreamSoundBuffer music;
    ASSERT_EQ(music.Load("m.wav", 1), 0);
    music.PlayLoop();
    for (int i = 0; i < 5; ++i) {
        Step(kMixRate / 10, music);
    }
    music.Stop();
    EXPECT_EQ(music.IsPlaying(), 0);
    device_.ClearCaptured();
    device_.Pump(kMixRate / 10);
    for (std::int16_t s : device_.Captured()) {
        ASSERT_EQ(s, 0);
    }
    device_.ClearCaptured();
    music.PlayLoop();
    for (int i = 0; i < 5; ++i) {
        Step(kMixRate / 10, music);
    }
    ExpectRepeated(source);
}

TEST_F(StreamPlaybackTest, RingFailuresStopTheMusic) {
    WriteSound("m.wav", 3 * kMixRate);
    struct Case {
        const char* what;
        int locks, unlocks;
        bool whilePlaying;
        int prepare;  // Prepare's answer, when the fault comes before playing
    } cases[] = {{"lock at the start", 1, 0, false, 3},
                 {"unlock at the start", 0, 1, false, 5},
                 {"lock in a refill pass", 1, 0, true, 0},
                 {"unlock in a refill pass", 0, 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamSoundBuffer music;
        ASSERT_EQ(music.Load("m.wav", 1), 0);
        auto inject = [&] {
            device_.Faults().failLocks = c.locks;
            device_.Faults().failUnlocks = c.unlocks;
        };
        if (c.whilePlaying) {
            music.PlayLoop();
            ASSERT_EQ(music.IsPlaying(), 1);
            inject();
            for (int i = 0; i < 20 && music.IsPlaying(); ++i) {
                Step(kMixRate / 10, music);
            }
        } else {
            inject();
            EXPECT_EQ(music.Prepare(0), c.prepare);
            inject();
            music.PlayLoop();
        }
        EXPECT_EQ(music.IsPlaying(), 0);
        device_.ClearCaptured();
        device_.Pump(kMixRate / 10);
        for (std::int16_t s : device_.Captured()) {
            ASSERT_EQ(s, 0);
        }
    }
}

TEST_F(StreamPlaybackTest, ShutdownWithMusicPlayingEndsPromptly) {
    WriteSound("m.wav", 3 * kMixRate);
    WriteSound("o.wav", kMixRate / 4);
    SoundBuffer* looping = GetSoundBuffer(CreateStreamSoundBuffer());
    SoundBuffer* draining = GetSoundBuffer(CreateStreamSoundBuffer());
    ASSERT_EQ(looping->Load("m.wav", 1), 0);
    ASSERT_EQ(draining->Load("o.wav", 1), 0);
    looping->PlayLoop();
    draining->Play();
    for (int i = 0; i < 3; ++i) {
        Step(kMixRate / 10, *looping);  // the short sound has reached its end and drains
    }
    // Nobody pumps any more: the cursors stand still.
    const Uint64 start = SDL_GetTicks64();
    ReleaseDirectSound();
    EXPECT_LT(SDL_GetTicks64() - start, 1000u);
    EXPECT_EQ(device_.Mixer().BufferCount(), 0u);
}

}  // namespace
