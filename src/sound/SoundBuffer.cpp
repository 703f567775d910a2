/*
 * Gives Load a default that ignores its arguments and returns 0.
 */
#include "sound/SoundBuffer.h"

int SoundBuffer::Load(std::string_view, int) {
    return 0;
}
