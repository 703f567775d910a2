// The demo's synthesised sounds start and stop without a click: every effect begins and ends at
// silence, and the music loop begins at silence and runs from its end into its start without a
// step or a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "demoassets/Sounds.h"

namespace {

namespace da = demoassets;

// A step of 1/1000 of full scale, about 33 in 16-bit samples, is below an audible click.
constexpr double kSilent = 0.001;

double FrameAt(const da::Sound& s, std::size_t frame, int channel) {
    return s.samples[frame * s.channels + channel];
}

std::size_t Frames(const da::Sound& s) {
    return s.samples.size() / s.channels;
}

// The root mean square, in decibels of full scale, of count frames from the frame given; frames
// past the end come from the start again, as a loop plays them.
double LoopedRmsDecibels(const da::Sound& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t f = from; f < from + count; ++f) {
        for (int c = 0; c < s.channels; ++c) {
            const double v = FrameAt(s, f % Frames(s), c);
            sum += v * v;
        }
    }
    return 10 * std::log10(sum / (count * s.channels));
}

TEST(DemoSoundsTest, EveryEffectStartsAndEndsAtSilence) {
    const struct {
        const char* name;
        std::function<da::Sound()> compose;
    } effects[] = {{"click", da::ComposeClick}, {"chime", da::ComposeChime}};
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        const da::Sound s = effect.compose();
        ASSERT_GT(Frames(s), 0u);
        // The sound's last millisecond stays 40 dB below its loudest one.
        const std::size_t window = s.rate / 1000;
        double loudest = -200;
        for (std::size_t f = 0; f + window <= Frames(s); f += window) {
            loudest = std::max(loudest, LoopedRmsDecibels(s, f, window));
        }
        EXPECT_LT(LoopedRmsDecibels(s, Frames(s) - window, window), loudest - 40);
        for (int c = 0; c < s.channels; ++c) {
            EXPECT_LT(std::abs(FrameAt(s, 0, c)), kSilent);
            EXPECT_LT(std::abs(FrameAt(s, Frames(s) - 1, c)), kSilent);
        }
    }
}

TEST(DemoSoundsTest, TheMusicLoopStartsAtSilenceAndWrapsWithoutAStepOrAGap) {
    const da::Sound s = da::ComposeMusic();
    // Four chords of two beats of 0.8 s.
    ASSERT_EQ(Frames(s), static_cast<std::size_t>(6.4 * 44100));
    for (int c = 0; c < s.channels; ++c) {
        EXPECT_LT(std::abs(FrameAt(s, 0, c)), kSilent) << "the first play starts without a tick";
        EXPECT_LT(std::abs(FrameAt(s, Frames(s) - 1, c) - FrameAt(s, 0, c)), kSilent)
            << "the end runs into the start";
    }
    // No 20 ms of the loop, the wrap included, falls silent.
    const std::size_t window = s.rate / 50;
    for (std::size_t from = 0; from < Frames(s); from += window / 4) {
        EXPECT_GT(LoopedRmsDecibels(s, from, window), -45) << "a gap at frame " << from;
    }
}

}  // namespace
