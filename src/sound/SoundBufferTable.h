// The registry of every sound buffer of the program, by int handle (-1: no buffer). Main
// thread only; the refill threads never touch it.
#pragma once

#include "gfx/HandleTable.h"
#include "sound/SoundBuffer.h"

HandleTable<SoundBuffer>& SoundBufferTable();

// A new, empty buffer of each kind, registered: its handle, or -1.
int CreateStaticSoundBuffer();
int CreateStreamSoundBuffer();

// Null for a negative, out-of-range or freed handle.
SoundBuffer* GetSoundBuffer(int handle);

// Deletes the buffer (ending its refill thread) and frees the handle once.
void DeleteSoundBuffer(int handle);

// Deletes every buffer; the next one created gets handle 0.
void DeleteAllSoundBuffers();
