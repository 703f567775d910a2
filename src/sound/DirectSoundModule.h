// The process's one DirectSound device, its primary buffer, and the flag that tells every
// sound buffer whether sound output exists.
#pragma once

#include "platform/WindowHandle.h"
#include "platform/sound/SoundDevice.h"

// Starts the device on the platform's sound facility: 1 on success, 0 with the error text set.
int InitDirectSound(platform::WindowHandle window);

// Deletes every sound buffer (ending every refill thread), then releases the primary buffer
// and the device.
void ReleaseDirectSound();

// ReleaseDirectSound, and the error text forgotten: the module as at program start.
void ResetDirectSoundModule();

// The text of the last start-up failure, "" when there was none.
const char* GetSoundErrorText();

// 1 between a successful InitDirectSound and ReleaseDirectSound.
int SoundAvailable();

// A buffer made by the module's device; fails when there is no device.
platform::SoundResult CreateDirectSoundBuffer(const platform::SoundBufferDesc& desc,
                                              platform::DirectSoundBuffer** buffer);
