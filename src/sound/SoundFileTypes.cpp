/*
 * Chooses a decoder by a name's extension and prepares it in one of two ways: the whole sound in a
 * static buffer, or an open file behind a stream buffer. Both ways run the same steps in the same
 * order: make the decoder, give it the caller's buffer target, read the file, create the buffer.
 * The caller owns the decoder it gets; null stands for each failure alike.
 */
#include <new>
#include <string>

#include "app/Paths.h"
#include "sound/OggSoundData.h"
#include "sound/SoundData.h"
#include "sound/WavSoundData.h"

namespace {

struct SoundFileType {
    int kind;  // 0 WAV, 1 Ogg Vorbis, -1 the end of the table
    const char* extension;
};

// Compared whole and case-sensitively, in this order.
constexpr SoundFileType kSoundFileTypeTable[] = {
    {0, "wav"}, {0, "WAV"}, {1, "ogg"}, {1, "OGG"}, {-1, "***"}};

SoundData* NewDecoder(std::string_view name) {
    const std::string extension = GetExtension(name);
    if (extension.empty()) {
        return nullptr;
    }
    for (const SoundFileType& type : kSoundFileTypeTable) {
        if (type.kind < 0) {
            break;
        }
        // "Wav" matches no row and ends in null.
        if (extension == type.extension) {
            if (type.kind == 0) {
                return new (std::nothrow) WavSoundData();
            }
            return new (std::nothrow) OggSoundData();
        }
    }
    return nullptr;
}

}  // namespace

SoundData* OpenStaticSound(std::string_view name, platform::DirectSoundBuffer** target) {
    SoundData* decoder = NewDecoder(name);
    if (decoder == nullptr) {
        return nullptr;
    }
    decoder->SetBufferTarget(target);
    // No buffer is attempted for a file that did not load.
    if (decoder->Load(name) != 0 || decoder->CreateStaticBuffer() != 0) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

SoundData* OpenStreamSound(std::string_view name, platform::DirectSoundBuffer** target) {
    SoundData* decoder = NewDecoder(name);
    if (decoder == nullptr) {
        return nullptr;
    }
    decoder->SetBufferTarget(target);
    if (decoder->Open(name) != 0 || decoder->CreateStreamBuffer() != 0) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}
