// Writers of the file formats the demo's assets are stored in. Each returns false when the file
// could not be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demoassets/Canvas.h"

namespace demoassets {

bool WritePng(const std::string& path, const Canvas& canvas);

// One rectangle of a texture with the offset its sprite is drawn at.
struct Cut {
    int x, y, w, h, ox, oy;
};
// A "QUILMAR_TEX_CUT_" cut table.
bool WriteCutFile(const std::string& path, const std::vector<Cut>& cuts);

// Interleaved samples in -1..1.
struct Sound {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;
};
// RIFF WAVE PCM of 8 (unsigned) or 16 (signed) bits.
bool WriteWav(const std::string& path, const Sound& sound, int bits);
// Ogg Vorbis at a fixed quality with a fixed stream serial, so builds are reproducible.
bool WriteOgg(const std::string& path, const Sound& sound);

}  // namespace demoassets
