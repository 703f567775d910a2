// The demo's music and sound effects, synthesised. Each begins and ends at silence, so none
// clicks when it starts or stops.
#pragma once

#include "demoassets/AssetFiles.h"

namespace demoassets {

// A gentle four-chord loop, 44100 Hz stereo, whose end runs into its start without a step.
Sound ComposeMusic();
// A short blip, 22050 Hz mono (stored as 8-bit).
Sound ComposeClick();
// A two-note chime, 48000 Hz stereo.
Sound ComposeChime();

}  // namespace demoassets
