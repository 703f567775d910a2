// The DirectSound-shaped sound device: one device object per session, the primary buffer and
// secondary PCM buffers that are locked, filled, played once or looping and mixed by the host.
// Result codes, flags and limits keep DirectSound's numbers, which the engine tests for.
#pragma once

#include <array>
#include <cstdint>

#include "platform/WindowHandle.h"

namespace platform {

// HRESULT-shaped: negative is failure.
using SoundResult = std::int32_t;

inline constexpr SoundResult kDsOk = 0;
inline constexpr SoundResult kDsErrGeneric = static_cast<SoundResult>(0x80004005u);
inline constexpr SoundResult kDsErrInvalidParam = static_cast<SoundResult>(0x80070057u);
inline constexpr SoundResult kDsErrOutOfMemory = static_cast<SoundResult>(0x8007000Eu);
inline constexpr SoundResult kDsErrInvalidCall = static_cast<SoundResult>(0x88780032u);
inline constexpr SoundResult kDsErrBadFormat = static_cast<SoundResult>(0x88780064u);
inline constexpr SoundResult kDsErrNoDriver = static_cast<SoundResult>(0x88780078u);
inline constexpr SoundResult kDsErrBufferLost = static_cast<SoundResult>(0x88780096u);

inline constexpr std::uint32_t kDsSclNormal = 1;
inline constexpr std::uint32_t kDsSclPriority = 2;
inline constexpr std::uint32_t kDsSclExclusive = 3;

inline constexpr std::uint32_t kDsbCapsPrimaryBuffer = 0x1;
inline constexpr std::uint32_t kDsbCapsCtrlVolume = 0x80;
inline constexpr std::uint32_t kDsbCapsGlobalFocus = 0x8000;
inline constexpr std::uint32_t kDsbCapsLocDefer = 0x40000;

inline constexpr std::uint32_t kDsbPlayLooping = 0x1;

inline constexpr std::uint32_t kDsbStatusPlaying = 0x1;
inline constexpr std::uint32_t kDsbStatusBufferLost = 0x2;
inline constexpr std::uint32_t kDsbStatusLooping = 0x4;

inline constexpr std::uint32_t kDsbSizeMin = 4;
inline constexpr std::uint32_t kDsbSizeMax = 0x0FFFFFFF;
inline constexpr std::int32_t kDsbVolumeMin = -10000;
inline constexpr std::int32_t kDsbVolumeMax = 0;
inline constexpr std::uint32_t kDsbFrequencyMin = 100;
inline constexpr std::uint32_t kDsbFrequencyMax = 200000;

inline constexpr std::uint16_t kWaveFormatPcm = 1;

// WAVEFORMATEX: the 18 bytes of a RIFF fmt chunk.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};
inline constexpr std::uint32_t kWaveFormatBytes = 18;

// A PCM format whose block align and byte rate follow from the channels, rate and bits.
constexpr WaveFormat PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    WaveFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

// DSBUFFERDESC.
inline constexpr std::uint32_t kSoundBufferDescSize = 36;
struct SoundBufferDesc {
    std::uint32_t size = kSoundBufferDescSize;
    std::uint32_t flags = 0;
    std::uint32_t bufferBytes = 0;
    std::uint32_t reserved = 0;
    const WaveFormat* format = nullptr;
    std::array<std::uint8_t, 16> algorithm3d{};
};

// True for a PCM format the mixer plays: 1 or 2 channels of 8 or 16 bits, a rate DirectSound
// accepts, and block align and byte rate that agree with them.
bool IsPlayablePcm(const WaveFormat& format);

// IDirectSoundBuffer. The primary buffer only keeps a volume; secondary buffers hold PCM.
class DirectSoundBuffer {
public:
    // One region from offset, cut at the buffer's end; refused for 0 bytes, an offset past the
    // end, or while a region is still locked. The region's writes reach the mixer at Unlock.
    virtual SoundResult Lock(std::uint32_t offset, std::uint32_t bytes, void** region,
                             std::uint32_t* regionBytes, std::uint32_t flags) = 0;
    // Takes the first bytes of the region returned by the last Lock.
    virtual SoundResult Unlock(void* region, std::uint32_t bytes) = 0;
    // From the current position; kDsbPlayLooping wraps at the end instead of stopping.
    virtual SoundResult Play(std::uint32_t reserved, std::uint32_t priority,
                             std::uint32_t flags) = 0;
    // Keeps the position.
    virtual SoundResult Stop() = 0;
    virtual SoundResult SetCurrentPosition(std::uint32_t position) = 0;
    // The play cursor is where the output so far has come to; the bytes from it to the write
    // cursor are taken by the mixer and not yet heard.
    virtual SoundResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;
    // A one-shot sound plays until its last frame has been output.
    virtual SoundResult GetStatus(std::uint32_t* status) = 0;
    // Hundredths of a decibel, kDsbVolumeMin (silent) to kDsbVolumeMax, clamped.
    virtual SoundResult SetVolume(std::int32_t volume) = 0;
    virtual SoundResult GetVolume(std::int32_t* volume) = 0;
    virtual SoundResult Restore() = 0;
    // Stops the buffer and frees it.
    virtual void Release() = 0;

protected:
    virtual ~DirectSoundBuffer() = default;
};

// IDirectSound8.
class DirectSound {
public:
    virtual SoundResult SetCooperativeLevel(WindowHandle window, std::uint32_t level) = 0;
    virtual SoundResult CreateSoundBuffer(const SoundBufferDesc& desc,
                                          DirectSoundBuffer** buffer) = 0;
    // Buffers still alive stay safe to call but are no longer heard.
    virtual void Release() = 0;

protected:
    virtual ~DirectSound() = default;
};

// The platform facility: DirectSoundCreate8 on the default playback device.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual SoundResult Create(DirectSound** device) = 0;
};

}  // namespace platform
