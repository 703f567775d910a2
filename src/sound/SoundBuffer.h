// A sound the program can play, held by the sound-buffer registry under an int handle. The
// two kinds are StaticSoundBuffer (decoded whole) and StreamSoundBuffer (streamed).
#pragma once

#include <string>
#include <string_view>

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;

    // 0 loaded; 1 nothing to load (empty name, or no sound device); 2 the file failed to
    // decode or its DirectSound buffer could not be made.
    virtual int Load(std::string_view name, int argument);
    virtual int GetLength() { return length_; }
    virtual int IsLoaded() { return loaded_; }
    virtual void Release() = 0;
    // After DirectSound reported the buffer lost: restore it and load the kept name again.
    virtual void Restore() = 0;
    virtual void Play() = 0;
    virtual void PlayLoop() = 0;
    // Streams only: from start ms to end ms (0: the end), then from loop start ms, over again.
    virtual void PlayFrom(int loopStartMs, int endMs, int startMs) = 0;
    // Stops and rewinds to the start.
    virtual void Stop() = 0;
    virtual int IsPlaying() = 0;
    // Hundredths of a decibel, -10000 to 0.
    virtual void SetVolume(int attenuation) = 0;
    // 1 when a DirectSound buffer exists and sound is available.
    virtual int IsReady() = 0;

    const std::string& Name() const { return name_; }

protected:
    std::string name_;
    int loadArgument_ = 0;
    int loaded_ = 0;
    int length_ = 0;
};
