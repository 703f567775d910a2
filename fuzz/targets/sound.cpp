// A sound file (WAV, or Ogg Vorbis when it starts as one): loaded whole and played through the
// mixer of a headless device, then opened for streaming and read on to its end or a bound.
#include <cstring>
#include <memory>
#include <vector>

#include "ProgramFolder.h"
#include "platform/Platform.h"
#include "platform/sound/HeadlessSoundDevice.h"
#include "sound/DirectSoundModule.h"
#include "sound/SoundData.h"
#include "sound/StaticSoundBuffer.h"

namespace {

constexpr std::uint32_t kMixRate = 8000;
constexpr int kMostStreamReads = 64;

// The device is static because the installed platform bundle keeps a pointer to it, and it has to
// be installed before InitDirectSound runs. Later inputs reuse the same started module.
platform::HeadlessSoundDevice& Device() {
    static platform::HeadlessSoundDevice device(kMixRate);
    static const bool started = [] {
        fuzz::Folder();
        platform::Platform bundle = platform::Current();
        bundle.sound = &device;
        platform::Install(bundle);
        return InitDirectSound(7) == 1;
    }();
    FUZZ_CHECK(started);
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    platform::HeadlessSoundDevice& device = Device();
    // The size test comes first so that memcmp never reads past a short input.
    const bool ogg = input.size() >= 4 && std::memcmp(input.data(), "OggS", 4) == 0;
    const char* name = ogg ? "fuzz.ogg" : "fuzz.wav";
    fuzz::WriteInput(name, input);

    StaticSoundBuffer whole;
    if (whole.Load(name, 0) == 0) {
        whole.Play();
        // 8000 / 10 pumps 800, a tenth of the mix rate, so only the start of a long sound is
        // mixed.
        device.Pump(kMixRate / 10);
    }
    whole.Release();
    device.Pump(1);
    // The device outlives this input, so its captured output is dropped before the next one.
    device.ClearCaptured();

    platform::DirectSoundBuffer* ring = nullptr;
    std::unique_ptr<SoundData> stream(OpenStreamSound(name, &ring));
    if (stream) {
        std::vector<std::uint8_t> chunk(4096);
        for (int read = 0; read < kMostStreamReads; ++read) {
            // Read changes length, so each pass offers the full 4096 bytes again. With 64 passes
            // at most 262144 bytes are read.
            std::uint32_t length = static_cast<std::uint32_t>(chunk.size());
            const std::uint8_t status = stream->Read(chunk.data(), length);
            FUZZ_CHECK(length <= chunk.size());
            if (status != 0) {
                break;
            }
        }
        stream.reset();
    }
    // The ring buffer is released apart from the stream and after it, and also when no stream was
    // returned but a ring was set.
    if (ring != nullptr) {
        ring->Release();
    }
    return 0;
}
