/*
 * Plays short buffers through the mixer fixture and compares the captured output with the source,
 * sample by sample or within a tolerance. A test fills a buffer with Holding, or with Make and
 * Write, starts it with Play, then moves the output on with device_.Pump or PumpSamples. The
 * expected cursors and samples therefore follow from the number of frames pumped. The mixer takes
 * sound in periods of 80 frames, and several tests choose counts that end on or inside a period.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform_sound/MixerTestSupport.h"
#include "platform_sound/RiffFixtures.h"

namespace {

using namespace platform;
using fixtures::MixerTest;
using fixtures::Pattern;

struct Cursors {
    // Starting from 99, which no check here expects, exposes a call that reports success without
    // filling in the cursors.
    std::uint32_t play = 99, write = 99;
};
// Reads both cursors in one call, so the pair describes one moment and counts as one position
// query.
Cursors CursorsOf(DirectSoundBuffer* buffer) {
    Cursors c;
    EXPECT_EQ(buffer->GetCurrentPosition(&c.play, &c.write), kDsOk);
    return c;
}
std::uint32_t StatusOf(DirectSoundBuffer* buffer) {
    std::uint32_t status = 99;
    EXPECT_EQ(buffer->GetStatus(&status), kDsOk);
    return status;
}

// The write cursor is what the mixer has taken, a whole mix period at a time; the play cursor
// is what has been output.
TEST_F(MixerTest, WriteCursorTakesMixPeriodsAndPlayCursorFollowsTheOutput) {
    // 2000 samples are 1000 stereo frames of 4 bytes, so positions wrap at 4000.
    DirectSoundBuffer* buffer = Holding(Pattern(2000));
    ASSERT_EQ(buffer->Play(0, 0, kDsbPlayLooping), kDsOk);
    // Playing at once, before the mixer has taken anything.
    EXPECT_EQ(StatusOf(buffer), kDsbStatusPlaying | kDsbStatusLooping);
    EXPECT_EQ(CursorsOf(buffer).write, 0u);

    struct Step {
        std::size_t frames;
        std::uint32_t play, write;
    } steps[] = {
        {80, kPeriodBytes, kPeriodBytes},                // one period taken and heard
        {80, 2 * kPeriodBytes, 2 * kPeriodBytes},        // the next
        {40, 2 * kPeriodBytes + 160, 3 * kPeriodBytes},  // half a period needs a whole one
        {40, 3 * kPeriodBytes, 3 * kPeriodBytes},        // and the other half is already taken
        {800, 160, 160},  // past the end of the 1000 frames (4000 bytes): both wrap
    };
    // The steps build on one another: 80 + 80 + 40 + 40 = 240 frames, and 800 more reach frame
    // 1040, which is frame 40 of the second pass, or byte 160.
    for (const Step& s : steps) {
        device_.Pump(s.frames);
        const Cursors c = CursorsOf(buffer);
        EXPECT_EQ(c.play, s.play);
        EXPECT_EQ(c.write, s.write);
    }
    const std::uint64_t queries = device_.Mixer().PositionQueries();
    CursorsOf(buffer);
    EXPECT_EQ(device_.Mixer().PositionQueries(), queries + 1);

    ASSERT_EQ(buffer->Stop(), kDsOk);
    EXPECT_EQ(StatusOf(buffer), 0u);
    // Stop keeps the place, unlike a one-shot sound's own end, which takes the cursor back to 0.
    const Cursors stopped = CursorsOf(buffer);
    EXPECT_EQ(stopped.play, 160u);
    EXPECT_EQ(stopped.write, 160u);
    // A position must lie inside the buffer: 4000 is its size, one past the last byte, while 3996
    // is the start of its last frame.
    EXPECT_EQ(buffer->SetCurrentPosition(4000), kDsErrInvalidParam);
    ASSERT_EQ(buffer->SetCurrentPosition(3996), kDsOk);
    EXPECT_EQ(CursorsOf(buffer).play, 3996u);
}

// The source lasts 250 frames and 400 are pumped, so the last 150 must be silent. 400 frames are
// also five whole periods, so the second play does not start with part of an old period still
// waiting.
TEST_F(MixerTest, OneShotPlaysTheSourceOnceAndGoesHome) {
    const std::vector<std::int16_t> source = Pattern(2 * 250);
    DirectSoundBuffer* buffer = Holding(source);
    ASSERT_EQ(buffer->Play(0, 0, 0), kDsOk);
    const std::vector<std::int16_t> out = PumpSamples(400);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], i < source.size() ? source[i] : 0) << "sample " << i;
    }
    EXPECT_EQ(StatusOf(buffer), 0u);
    EXPECT_EQ(CursorsOf(buffer).write, 0u);
    // Played again from where the end left it: from the start.
    ASSERT_EQ(buffer->Play(0, 0, 0), kDsOk);
    EXPECT_EQ(PumpSamples(250), source);
}

// 250 frames are not a multiple of the 80-frame period, so the first wrap falls 10 frames into the
// fourth period. 1000 frames cover four passes.
TEST_F(MixerTest, LoopingWrapsWithoutGapOrRepeat) {
    const std::vector<std::int16_t> source = Pattern(2 * 250);
    DirectSoundBuffer* buffer = Holding(source);
    ASSERT_EQ(buffer->Play(0, 0, kDsbPlayLooping), kDsOk);
    const std::vector<std::int16_t> out = PumpSamples(1000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], source[i % source.size()]) << "sample " << i;
    }
}

TEST_F(MixerTest, WritesAreHeardOnlyAfterUnlock) {
    DirectSoundBuffer* buffer = Make(PcmFormat(2, kRate, 16), 4000);
    ASSERT_EQ(buffer->Play(0, 0, kDsbPlayLooping), kDsOk);
    const std::vector<std::int16_t> source = Pattern(2000);
    void* region = nullptr;
    std::uint32_t got = 0;
    ASSERT_EQ(buffer->Lock(0, 4000, &region, &got, 0), kDsOk);
    std::memcpy(region, source.data(), got);
    for (std::int16_t s : PumpSamples(960)) {  // twelve periods, none taken ahead
        ASSERT_EQ(s, 0);
    }
    ASSERT_EQ(buffer->Unlock(region, got), kDsOk);
    // The buffer kept running while locked: 960 silent frames moved it on by 1920 samples, so the
    // sound enters at source[1920] and wraps 80 samples later.
    const std::vector<std::int16_t> out = PumpSamples(1000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], source[(1920 + i) % source.size()]) << "sample " << i;
    }
}

TEST_F(MixerTest, StopIsHeardAtOnce) {
    DirectSoundBuffer* buffer = Holding(std::vector<std::int16_t>(2000, 1000));
    ASSERT_EQ(buffer->Play(0, 0, kDsbPlayLooping), kDsOk);
    device_.Pump(40);  // half a period still waits in the mixer
    buffer->Stop();
    // Stop must drop the frames already taken as well as take no more; otherwise 40 frames of 1000
    // would come first.
    for (std::int16_t s : PumpSamples(200)) {
        ASSERT_EQ(s, 0);
    }
}

// Volume is in hundredths of a decibel: -602 is a factor of 10^(-6.02/20), about 0.5, so 20000
// becomes about 10000. A sum beyond 16 bits must stay at the limit instead of wrapping: 30000 +
// 30000 gives 32767, not -5536.
TEST_F(MixerTest, VolumesScaleSumAndClip) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::int16_t, std::int32_t>> buffers;  // sample value, volume
        int expected;
        int tolerance;
    };
    const Case cases[] = {
        {"full volume", {{1000, 0}}, 1000, 0},
        {"silent", {{30000, -10000}}, 0, 0},
        {"-6.02 dB halves", {{20000, -602}}, 10000, 5},
        {"two buffers sum", {{1000, 0}, {-300, 0}}, 700, 0},
        {"clipped high", {{30000, 0}, {30000, 0}}, 32767, 0},
        {"clipped low", {{-30000, 0}, {-30000, 0}}, -32768, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DirectSoundBuffer*> playing;
        for (auto [value, volume] : c.buffers) {
            DirectSoundBuffer* b = Holding(std::vector<std::int16_t>(400, value));
            b->SetVolume(volume);
            b->Play(0, 0, kDsbPlayLooping);
            playing.push_back(b);
        }
        for (std::int16_t s : PumpSamples(160)) {
            ASSERT_NEAR(s, c.expected, c.tolerance);
        }
        // The cases share one mixer, so a buffer left looping would add to the next case's sum.
        for (DirectSoundBuffer* b : playing) {
            b->Stop();
        }
    }
}

// An 8-bit sample is unsigned around 0x80 and widens as (byte - 128) * 256: 0xC0 gives 64 * 256 =
// 16384. The same bytes read as 16-bit samples are little-endian: 0x80, 0xC0 is 0xC080, or -16256.
// Both output channels carry the value unchanged.
TEST_F(MixerTest, MonoAtTheOutputRateIsWidenedAndSpreadExactly) {
    const std::vector<std::uint8_t> bytes = {0x80, 0xC0, 0x40, 0xFF, 0x00, 0x80, 0x90, 0x70};
    struct Case {
        std::uint16_t bits;
        std::vector<std::int16_t> expected;
    } cases[] = {
        {8, {0, 16384, -16384, 32512, -32768, 0, 4096, -4096}},
        {16, {-16256, -192, -32768, 28816}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        DirectSoundBuffer* buffer =
            Make(PcmFormat(1, kRate, c.bits), static_cast<std::uint32_t>(bytes.size()));
        Write(buffer, 0, bytes);
        buffer->Play(0, 0, 0);
        // Four frames more than the source holds show that silence follows its last frame.
        const std::vector<std::int16_t> out = PumpSamples(c.expected.size() + 4);
        for (std::size_t i = 0; i < out.size() / 2; ++i) {
            SCOPED_TRACE(i);
            const std::int16_t expected = i < c.expected.size() ? c.expected[i] : 0;
            EXPECT_EQ(out[2 * i], expected);
            EXPECT_EQ(out[2 * i + 1], expected);
        }
    }
}

TEST_F(MixerTest, OtherRatesAreResampledToTheOutputRate) {
    // One second of a 500 Hz tone at 4000 Hz plays as one second at 8000 Hz, still 500 Hz.
    std::vector<std::int16_t> tone(4000);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // The half-sample offset keeps the tone's samples off its zero crossings, so none of them
        // is 0 and the signs are clear.
        tone[i] = static_cast<std::int16_t>(10000 * std::sin(2 * M_PI * 500 * (i + 0.5) / 4000));
    }
    std::vector<std::uint8_t> bytes(tone.size() * 2);
    std::memcpy(bytes.data(), tone.data(), bytes.size());
    DirectSoundBuffer* buffer =
        Make(PcmFormat(1, 4000, 16), static_cast<std::uint32_t>(bytes.size()));
    Write(buffer, 0, bytes);
    buffer->Play(0, 0, 0);
    const std::vector<std::int16_t> out = PumpSamples(8400);
    std::size_t lastSound = 0;
    int crossings = 0;
    for (std::size_t i = 1; i < out.size() / 2; ++i) {
        if (out[2 * i] != 0) {
            lastSound = i;
        }
        if ((out[2 * i - 2] < 0) != (out[2 * i] < 0)) {
            ++crossings;
        }
    }
    // 4000 source frames become 8000, and 8400 are pumped so that a late end would show. The 80
    // frames of tolerance allow for the converter's edges.
    EXPECT_NEAR(static_cast<double>(lastSound), 8000, 80);
    // 500 periods change sign twice each.
    EXPECT_NEAR(crossings, 1000, 10);
}

}  // namespace
