/*
 * Keeps one process-wide table of sound buffers, made on first use, that the create, look-up and
 * delete functions all go through. Allocation is nothrow, so a failed one reaches the table's
 * Create as null.
 */
#include "sound/SoundBufferTable.h"

#include <new>

#include "sound/StaticSoundBuffer.h"
#include "sound/StreamSoundBuffer.h"

HandleTable<SoundBuffer>& SoundBufferTable() {
    static HandleTable<SoundBuffer> table;
    return table;
}

int CreateStaticSoundBuffer() {
    return SoundBufferTable().Create(new (std::nothrow) StaticSoundBuffer());
}

int CreateStreamSoundBuffer() {
    return SoundBufferTable().Create(new (std::nothrow) StreamSoundBuffer());
}

SoundBuffer* GetSoundBuffer(int handle) {
    return SoundBufferTable().Get(handle);
}

void DeleteSoundBuffer(int handle) {
    SoundBufferTable().Delete(handle);
}

void DeleteAllSoundBuffers() {
    SoundBufferTable().DeleteAll();
}
