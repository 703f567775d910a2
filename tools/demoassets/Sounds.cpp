#include "demoassets/Sounds.h"

#include <cmath>

namespace demoassets {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal temperament around note 69 at 440 Hz; 12 notes double the pitch, so 81 gives 880 Hz.
double Frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A soft electric-piano-like note: a few harmonics under an exponential decay.
double Note(double hz, double t) {
    // Before its start a note is silent, which lets callers add up every note at every moment
    // without checking which have begun.
    if (t < 0) {
        return 0;
    }
    // The level rises over 10 ms, as a sudden start would be heard as a click.
    const double attack = std::min(t / 0.01, 1.0);
    const double decay = std::exp(-2.2 * t);
    return attack * decay *
           (std::sin(2 * kPi * hz * t) + 0.35 * std::sin(4 * kPi * hz * t) +
            0.12 * std::sin(6 * kPi * hz * t));
}

// A raised-cosine ramp from 0 at t = 0 to 1 at t = length.
double Ramp(double t, double length) {
    return t <= 0 ? 0 : t >= length ? 1 : 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Every sample scaled so the sound rises from silence and falls back to it, without a step at
// either end.
void FadeEnds(Sound& s, double fadeIn, double fadeOut) {
    const std::size_t frames = s.samples.size() / s.channels;
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = double(f) / s.rate;
        const double left = double(frames - 1 - f) / s.rate;
        const double gain = Ramp(t, fadeIn) * Ramp(left, fadeOut);
        for (int c = 0; c < s.channels; ++c) {
            s.samples[f * s.channels + c] *= static_cast<float>(gain);
        }
    }
}

Sound Empty(int rate, int channels, double seconds) {
    Sound s;
    s.rate = rate;
    s.channels = channels;
    // The frame count is cut to a whole number before it is multiplied by channels, so no frame is
    // left incomplete.
    s.samples.assign(static_cast<std::size_t>(seconds * rate) * channels, 0.0f);
    return s;
}

}  // namespace

Sound ComposeMusic() {
    // I - V - vi - IV in C, each chord two beats of 0.8 s, arpeggiated, with a bass note.
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const double beat = 0.8;
    const double length = 4 * 2 * beat;
    Sound s = Empty(44100, 2, length);
    const std::size_t frames = s.samples.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = f / 44100.0;
        double left = 0, right = 0;
        for (int chord = 0; chord < 4; ++chord) {
            const double start = chord * 2 * beat;
            const double bass = Note(Frequency(chords[chord][0] - 24), t - start);
            left += 0.5 * bass, right += 0.5 * bass;
            for (int step = 0; step < 8; ++step) {
                const int note = chords[chord][step % 3] + (step >= 3 && step < 6 ? 12 : 0);
                const double v = 0.28 * Note(Frequency(note), t - start - step * beat / 4);
                const double pan = (step % 3) / 2.0;
                left += v * (1 - 0.5 * pan), right += v * (0.5 + 0.5 * pan);
            }
        }
        s.samples[2 * f] = static_cast<float>(0.32 * left);
        s.samples[2 * f + 1] = static_cast<float>(0.32 * right);
    }
    // The loop starts from silence, as the first chord's notes rise; the last notes are let go
    // just before the end, so the end runs into the start without a step.
    FadeEnds(s, 0.0, 0.03);
    return s;
}

Sound ComposeClick() {
    Sound s = Empty(22050, 1, 0.06);
    for (std::size_t f = 0; f < s.samples.size(); ++f) {
        const double t = f / 22050.0;
        s.samples[f] = static_cast<float>(0.5 * std::exp(-70 * t) * std::sin(2 * kPi * 1800 * t));
    }
    FadeEnds(s, 0.001, 0.01);
    return s;
}

Sound ComposeChime() {
    Sound s = Empty(48000, 2, 0.9);
    const std::size_t frames = s.samples.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = f / 48000.0;
        const double v = 0.35 * (Note(Frequency(84), t) + Note(Frequency(88), t - 0.12));
        s.samples[2 * f] = static_cast<float>(v);
        s.samples[2 * f + 1] = static_cast<float>(v);
    }
    FadeEnds(s, 0.001, 0.05);
    return s;
}

}  // namespace demoassets
