// The one bundle through which the engine reaches the host: main (or a test) installs it
// before the application is built. Each facility is an interface with an SDL/OS backend and
// a headless backend; a facility that is not installed is null.
#pragma once

namespace platform {

class Window;         // window, message queue, message box, cursor, screen metrics
class Clock;          // millisecond clock, sleep, timer period
class FileSystem;     // engine paths resolved in the program folder
class InstanceGuard;  // the single-instance lock
class Graphics;       // the Direct3D-8-shaped device and image decoding
class GlyphSource;    // gray-level glyph outlines of the two system fonts
class SoundDevice;    // the DirectSound-shaped device and its mixer
class InputSource;    // the DirectInput-shaped keyboard, mouse and game controllers

struct Platform {
    Window* window = nullptr;
    Clock* clock = nullptr;
    FileSystem* files = nullptr;
    InstanceGuard* instance = nullptr;
    Graphics* graphics = nullptr;
    GlyphSource* glyphs = nullptr;
    SoundDevice* sound = nullptr;
    InputSource* input = nullptr;
};

// The bundle is not owned: whoever installs it keeps the facilities alive until it installs
// another one (or an empty bundle).
void Install(const Platform& platform);
const Platform& Current();

}  // namespace platform
