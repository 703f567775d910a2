// RIFF WAVE files: decoded whole from the loaded bytes (any format tag; the device decides),
// or streamed from a plain file of the program folder (PCM only).
#pragma once

#include "sound/SoundData.h"

class WavSoundData final : public SoundData {
public:
    ~WavSoundData() override;

    void Close() override;
    // 0 ok; 1 file not found; 3 memory file not opened; 4 no RIFF WAVE form; 5 no usable fmt
    // chunk; 6 no data chunk.
    std::uint8_t Load(std::string_view name) override;
    // 0 ok; 1 file not opened; 2 RIFF file not opened; 3 no RIFF WAVE form; 4 no usable fmt
    // chunk; 5 not PCM; 6 no data chunk.
    std::uint8_t Open(std::string_view name) override;
    std::uint8_t Read(void* destination, std::uint32_t& length) override;
    std::uint8_t Seek(std::uint32_t position) override;

private:
    std::uint64_t dataOffset_ = 0;
    std::uint32_t fmtSize_ = 0;
};
