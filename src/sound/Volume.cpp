/*
 * Converts a linear volume to logarithmic attenuation, settling both ends before the logarithm.
 */
#include "sound/Volume.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundDevice.h"

int VolumeToDecibels(std::int64_t value, std::int64_t maximum) {
    if (value <= 0) {
        return platform::kDsbVolumeMin;
    }
    if (value >= maximum) {
        return platform::kDsbVolumeMax;
    }
    // 5 of 10 gives 2000 × -0.30103 = -602.06, cut to -602.
    const double decibels =
        std::trunc(2000.0 * std::log10(static_cast<double>(value) / static_cast<double>(maximum)));
    return static_cast<int>(std::max<double>(decibels, platform::kDsbVolumeMin));
}
