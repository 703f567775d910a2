/*
 * Checks the mixer's conversion of several source rates and formats to a 44100 Hz stereo output.
 * ToneBytes synthesizes a tone of known pitch, level and phase, the fixture plays it into a
 * capture, and Measure recovers those properties from the capture for comparison. Because the tone
 * rides on a constant level, the last non-zero frame marks the exact end of a one-shot sound. Tone
 * phase is counted from the first captured frame, so the capture has to be cleared before the
 * first frame of a sound is pumped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform_sound/MixerTestSupport.h"

namespace {

using namespace platform;

// Level and amplitude keep the signal between 4000 and 20000: above zero even after rounding to 8
// bits, and below the 16-bit limit, so clipping cannot distort the measurement.
constexpr double kToneHz = 1000;
constexpr double kLevel = 12000;
constexpr double kAmplitude = 8000;

// A 1 kHz tone riding on a constant level, so that the sound is never silent and its last
// frame shows in the capture; a stereo source carries it inverted on the right.
std::vector<std::uint8_t> ToneBytes(const WaveFormat& format, std::size_t frames) {
    // frames * blockAlign is exactly what the loops below write: one or two bytes for each channel
    // of each frame.
    std::vector<std::uint8_t> bytes(frames * format.blockAlign);
    std::uint8_t* out = bytes.data();
    for (std::size_t i = 0; i < frames; ++i) {
        const double tone = kAmplitude * std::sin(2 * M_PI * kToneHz * i / format.samplesPerSec);
        for (int c = 0; c < format.channels; ++c) {
            const double value = kLevel + (c == 0 ? tone : -tone);
            if (format.bitsPerSample == 8) {
                *out++ = static_cast<std::uint8_t>(128 + std::lround(value / 256));
            } else {
                // 16-bit samples are stored low byte first, as PCM wave data requires, whatever
                // the host's byte order.
                const auto sample = static_cast<std::uint16_t>(std::lround(value));
                *out++ = static_cast<std::uint8_t>(sample);
                *out++ = static_cast<std::uint8_t>(sample >> 8);
            }
        }
    }
    return bytes;
}

// What Measure finds in one channel. The amplitude ignores phase, while sinePart drops as soon as
// the sound is shifted, so comparing both tells a delay from a loss of level. largestStep exposes
// clicks that averages over the whole range would hide.
struct ToneMeasure {
    double hz = 0;
    double amplitude = 0;
    double sinePart = 0;  // positive when in phase with the source's left channel
    int largestStep = 0;
};

// One channel of the capture, frames [first, last), which must span whole tone periods.
ToneMeasure Measure(const std::vector<std::int16_t>& out, int channel, std::size_t first,
                    std::size_t last, double rate) {
    // The capture interleaves left and right, so frame i of a channel is at 2 * i + channel.
    auto at = [&](std::size_t i) { return static_cast<double>(out[2 * i + channel]); };
    // The constant level has to be removed first, or the signal would never cross zero. Over whole
    // periods the tone adds nothing to this mean.
    double mean = 0;
    for (std::size_t i = first; i < last; ++i) {
        mean += at(i);
    }
    mean /= static_cast<double>(last - first);
    ToneMeasure m;
    double sines = 0, cosines = 0;
    double firstRise = -1, lastRise = -1;
    int rises = 0;
    for (std::size_t i = first; i < last; ++i) {
        // The phase uses the absolute frame index, not the distance from first, so it stays tied
        // to the start of the sound.
        const double phase = 2 * M_PI * kToneHz * static_cast<double>(i) / rate;
        sines += (at(i) - mean) * std::sin(phase);
        cosines += (at(i) - mean) * std::cos(phase);
        // The first frame has no predecessor inside the range, so steps and crossings start with
        // the second.
        if (i > first) {
            m.largestStep =
                std::max(m.largestStep, std::abs(out[2 * i + channel] - out[2 * i - 2 + channel]));
            const double before = at(i - 1) - mean, now = at(i) - mean;
            if (before < 0 && now >= 0) {
                // Interpolates the crossing between two frames: with before = -100 and now = 300
                // it lies at i - 0.75. Whole frames would be too coarse for the 0.01 Hz tolerance
                // used below.
                const double t = static_cast<double>(i) - now / (now - before);
                // t is never negative, so -1 can stand for no rise found yet.
                firstRise = firstRise < 0 ? t : firstRise;
                lastRise = t;
                ++rises;
            }
        }
    }
    const double n = static_cast<double>(last - first);
    // Over whole periods the average of a sine squared is one half, hence the factor 2. The
    // hypotenuse of the sine and cosine parts is the amplitude at any phase.
    m.sinePart = 2 * sines / n;
    m.amplitude = std::hypot(m.sinePart, 2 * cosines / n);
    // n rises enclose n - 1 periods. At least two rises are needed, or the divisor is zero.
    m.hz = (rises - 1) * rate / (lastRise - firstRise);
    return m;
}

using RateConversionTest = fixtures::MixerTestAt<44100>;

TEST_F(RateConversionTest, EveryRateAndFormatKeepsLengthPitchAndLevel) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels, bits;
        bool looping;
    } cases[] = {
        {8000, 1, 16, false},  {11025, 2, 8, false},  {16000, 1, 8, true}, {22050, 2, 16, true},
        {24000, 2, 16, false}, {32000, 1, 16, false}, {32000, 2, 8, true}, {44100, 1, 8, false},
        {44100, 2, 16, true},  {48000, 2, 16, false}, {48000, 1, 8, true}, {88200, 2, 16, false},
        {96000, 1, 16, true},  {96000, 2, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, "
                                        << c.bits << " bits" << (c.looping ? ", looping" : ""));
        const WaveFormat format = PcmFormat(c.channels, c.rate, c.bits);
        // A loop of whole tone periods (0.2 s), or 1.5 s and a few frames that do not divide
        // into the output rate.
        const std::size_t frames = c.looping ? c.rate / 5 : c.rate * 3 / 2 + 7;
        // Rounds frames * kRate / rate to the nearest frame: 12007 frames at 8000 Hz come to
        // 66188.59, so 66189 are expected.
        const std::size_t expected = (frames * kRate * 2 + c.rate) / (2 * c.rate);
        const std::vector<std::uint8_t> bytes = ToneBytes(format, frames);
        DirectSoundBuffer* buffer = Make(format, static_cast<std::uint32_t>(bytes.size()));
        ASSERT_NE(buffer, nullptr);
        Write(buffer, 0, bytes);
        buffer->Play(0, 0, c.looping ? kDsbPlayLooping : 0);
        // Mix steps of an odd size, so that they never line up with the source's periods.
        device_.ClearCaptured();
        // A loop is captured for 1.5 s, which includes several wraps of its 0.2 s. A one-shot
        // sound gets 0.1 s beyond its expected end, so extra frames would be seen.
        const std::size_t total = c.looping ? 3 * kRate / 2 : expected + kRate / 10;
        for (std::size_t done = 0; done < total; done += 1021) {
            device_.Pump(std::min<std::size_t>(1021, total - done));
        }
        const std::vector<std::int16_t>& out = device_.Captured();

        if (!c.looping) {
            // Counts back over the silent tail to the last frame with sound on either side.
            std::size_t heard = out.size() / 2;
            while (heard > 0 && out[2 * heard - 2] == 0 && out[2 * heard - 1] == 0) {
                --heard;
            }
            EXPECT_EQ(heard, expected);
        }
        // The edges ring a little; the middle, 1.4 s of whole periods, must be a clean tone.
        const std::size_t first = kRate / 50;
        const std::size_t last = first + 7 * kRate / 5;
        // The steepest step of the tone is 8000 * 2π * 1000 / 44100, about 1140 per frame. The
        // allowance adds 2 percent and a margin for rounding, larger for 8-bit sources, whose
        // samples lie 256 apart.
        const double stepAllowed =
            kAmplitude * 2 * M_PI * kToneHz / kRate * 1.02 + (c.bits == 8 ? 200 : 8);
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel == 0 ? "left" : "right");
            const ToneMeasure m = Measure(out, channel, first, last, kRate);
            EXPECT_NEAR(m.hz, kToneHz, 0.01);
            EXPECT_NEAR(m.amplitude, kAmplitude, kAmplitude * 0.005);
            const bool inverted = c.channels == 2 && channel == 1;
            // One output frame is about 8.2 degrees of the tone, and the cosine of that is about
            // 0.99, so a shift of about one frame uses up this margin.
            EXPECT_GT(inverted ? -m.sinePart : m.sinePart, 0.99 * kAmplitude);
            EXPECT_LE(m.largestStep, stepAllowed);
        }
        if (c.channels == 1) {
            for (std::size_t i = 0; i < out.size(); i += 2) {
                ASSERT_EQ(out[i], out[i + 1]) << "frame " << i / 2;
            }
        }
        // A loop left playing would be mixed into the next case.
        buffer->Stop();
    }
}

// 0x80 is the zero of unsigned 8-bit samples. Half a second is played and a whole one pumped, so
// the conversion's tail is covered too: treating missing input as byte 0 there would sound as a
// large negative value.
TEST_F(RateConversionTest, SilentEightBitSoundEndsInSilence) {
    const WaveFormat format = PcmFormat(1, 22050, 8);
    DirectSoundBuffer* buffer = Make(format, 22050 / 2);
    ASSERT_NE(buffer, nullptr);
    Write(buffer, 0, std::vector<std::uint8_t>(22050 / 2, 0x80));
    buffer->Play(0, 0, 0);
    for (std::int16_t s : PumpSamples(kRate)) {
        ASSERT_EQ(s, 0);
    }
}

// What a stream's refill and end rely on: the play cursor stands where the output heard so far
// has come to, and a one-shot sound plays until its last converted frame is out.
TEST_F(RateConversionTest, PlayCursorAndEndFollowTheConvertedOutput) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels, bits;
        bool looping;
    } cases[] = {{8000, 1, 16, false},
                 {22050, 2, 16, false},
                 {48000, 2, 8, false},
                 {11025, 2, 16, true},
                 {48000, 1, 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, "
                                        << c.bits << " bits" << (c.looping ? ", looping" : ""));
        const WaveFormat format = PcmFormat(c.channels, c.rate, c.bits);
        const std::size_t frames = c.rate / 5 + 3;
        const std::uint64_t length = (frames * kRate * 2 + c.rate) / (2 * c.rate);
        const std::vector<std::uint8_t> bytes = ToneBytes(format, frames);
        DirectSoundBuffer* buffer = Make(format, static_cast<std::uint32_t>(bytes.size()));
        ASSERT_NE(buffer, nullptr);
        Write(buffer, 0, bytes);
        buffer->Play(0, 0, c.looping ? kDsbPlayLooping : 0);
        device_.ClearCaptured();
        std::uint64_t pumped = 0;
        // Twice the length takes a loop past its wrap and a one-shot sound well past its end.
        // Steps of 313 frames stop at many different places within a mix period.
        while (pumped < 2 * length) {
            device_.Pump(313);
            pumped += 313;
            const std::uint64_t heard = c.looping ? pumped : std::min(pumped, length);
            std::uint32_t status = 0, play = 0, write = 0;
            buffer->GetStatus(&status);
            buffer->GetCurrentPosition(&play, &write);
            // The sound counts as ended as soon as exactly length frames are out, not one pump
            // later.
            const bool playing = c.looping || pumped < length;
            ASSERT_EQ(status != 0, playing) << pumped << " frames out";
            // Whole source frames, rounded down, then wrapped, then turned into bytes: 313 frames
            // out at 8000 Hz are 56.78 source frames, so a mono 16-bit cursor stands at 56 * 2 =
            // 112. Wrapping the total at the source's own length means no rounding error builds up
            // from pass to pass. A finished sound is back at 0.
            const std::uint64_t expectedPlay =
                playing ? heard * c.rate / kRate % frames * format.blockAlign : 0;
            ASSERT_EQ(play, expectedPlay) << pumped << " frames out";
        }
        if (!c.looping) {
            const std::vector<std::int16_t>& out = device_.Captured();
            std::size_t last = out.size() / 2;
            while (last > 0 && out[2 * last - 2] == 0 && out[2 * last - 1] == 0) {
                --last;
            }
            EXPECT_EQ(last, length);
        }
        buffer->Stop();
    }
}

}  // namespace
