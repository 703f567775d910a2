#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform_sound/RiffFixtures.h"
#include "sound/OggEncoder.h"
#include "sound/SoundBufferTable.h"
#include "sound/SoundTestSupport.h"
#include "sound/StreamSoundBuffer.h"

namespace {

using fixtures::kMixRate;
using fixtures::PcmShape;

// Streams through the real mixer at an output rate. The test pumps the mixer and, after each
// step, waits until the refill thread has finished a pass that saw the new cursors.
template <std::uint32_t OutputRate>
class StreamPlaybackAt : public fixtures::SoundTestWith<platform::HeadlessSoundDevice, OutputRate> {
protected:
    std::vector<std::int16_t> WriteSound(const char* name, std::size_t frames) {
        std::vector<std::int16_t> samples = fixtures::Pattern(frames * 2, 5);
        this->WriteFile(name, fixtures::Wav(PcmShape{}, fixtures::BytesOf(samples)));
        return samples;
    }
    // Waits no longer once the stream has ended its thread.
    void Step(std::size_t frames, SoundBuffer& stream) {
        this->device_.Pump(frames);
        const std::uint64_t seen = this->device_.Mixer().PositionQueries();
        for (int waited = 0; this->device_.Mixer().PositionQueries() < seen + 3 &&
                             stream.IsPlaying() && waited < 5000;
             ++waited) {
            SDL_Delay(1);
        }
    }
    void ExpectRepeated(const std::vector<std::int16_t>& source) {
        const std::vector<std::int16_t>& out = this->device_.Captured();
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], source[i % source.size()]) << "sample " << i << " of " << out.size();
        }
    }
};

class StreamPlaybackTest : public StreamPlaybackAt<kMixRate> {};

// The game's own output rate, at which every other rate is converted.
constexpr std::uint32_t kGameRate = 44100;
class ConvertedStreamPlaybackTest : public StreamPlaybackAt<kGameRate> {};

// A tone riding on a constant level: never silent, so the last frame heard shows in the
// capture, also after resampling. A stereo source carries the tone inverted on the right.
std::vector<std::int16_t> LevelTone(std::size_t frames, std::uint16_t channels,
                                    std::uint32_t rate) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
        const double tone = 6000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate);
        out.push_back(static_cast<std::int16_t>(std::lround(12000 + tone)));
        if (channels == 2) {
            out.push_back(static_cast<std::int16_t>(std::lround(12000 - tone)));
        }
    }
    return out;
}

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

TEST_F(ConvertedStreamPlaybackTest, OnceThroughStopsJustBeforeTheEnd) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels;
    } cases[] = {{kGameRate, 2}, {8000, 1},  {8000, 2}, {22050, 1},
                 {22050, 2},     {48000, 1}, {48000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        // A quarter of a second and a few frames: the ring holds the whole sound and plays on
        // into its start again.
        const std::size_t frames = c.rate / 4 + 3;
        const std::vector<std::int16_t> source = LevelTone(frames, c.channels, c.rate);
        WriteFile("o.wav",
                  fixtures::Wav(PcmShape{1, c.channels, c.rate, 16}, fixtures::BytesOf(source)));
        StreamSoundBuffer sound;
        ASSERT_EQ(sound.Load("o.wav", 1), 0);
        device_.ClearCaptured();
        sound.Play();
        for (int i = 0; i < 100 && sound.IsPlaying(); ++i) {
            Step(kGameRate / 50, sound);  // no more than the 20 ms the end may lose
        }
        EXPECT_EQ(sound.IsPlaying(), 0);
        device_.Pump(kGameRate / 10);
        const std::vector<std::int16_t>& out = device_.Captured();
        std::size_t heard = out.size() / 2;
        while (heard > 0 && out[2 * heard - 2] == 0 && out[2 * heard - 1] == 0) {
            --heard;
        }
        // Cut at most 20 ms before the end, and nothing of the ring's stale start after it.
        const std::size_t length = (frames * kGameRate * 2 + c.rate) / (2 * c.rate);
        EXPECT_GE(heard, length - kGameRate / 50);
        EXPECT_LE(heard, length);
        for (std::size_t i = 0; i < heard; ++i) {
            ASSERT_GT(out[2 * i], 1000) << "frame " << i;
            ASSERT_GT(out[2 * i + 1], 1000) << "frame " << i;
        }
        if (c.rate == kGameRate) {
            for (std::size_t i = 0; i < std::min(heard, length); ++i) {
                const std::size_t frame = i * c.channels;
                ASSERT_EQ(out[2 * i], source[frame]) << "frame " << i;
                ASSERT_EQ(out[2 * i + 1], source[frame + c.channels - 1]) << "frame " << i;
            }
        }
    }
}

TEST_F(ConvertedStreamPlaybackTest, LoopingStreamAtAConvertedRateStaysGapless) {
    for (std::uint32_t rate : {8000u, 48000u}) {
        const std::uint16_t channels = rate == 8000 ? 1 : 2;
        SCOPED_TRACE(testing::Message() << rate << " Hz, " << channels << " channels");
        // 2.5 s, longer than the ring, of a tone that fits it in whole periods: looped without a
        // gap or a repeat, the output is the one unbroken tone.
        const std::size_t frames = rate * 5 / 2;
        WriteFile("m.wav", fixtures::Wav(PcmShape{1, channels, rate, 16},
                                         fixtures::BytesOf(LevelTone(frames, channels, rate))));
        StreamSoundBuffer music;
        ASSERT_EQ(music.Load("m.wav", 1), 0);
        device_.ClearCaptured();
        music.PlayLoop();
        for (int i = 0; i < 60; ++i) {
            Step(kGameRate / 10 + 7, music);
        }
        EXPECT_EQ(music.IsPlaying(), 1);
        music.Stop();
        const std::vector<std::int16_t> ideal = LevelTone(kGameRate * 6, channels, kGameRate);
        const std::vector<std::int16_t>& out = device_.Captured();
        ASSERT_GE(out.size(), 2u * kGameRate * 6);
        // The first milliseconds ring from the silence before the sound.
        for (std::size_t i = kGameRate / 100; i < kGameRate * 6; ++i) {
            ASSERT_NEAR(out[2 * i], ideal[i * channels], 40) << "frame " << i;
            ASSERT_NEAR(out[2 * i + 1], ideal[i * channels + channels - 1], 40) << "frame " << i;
        }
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
