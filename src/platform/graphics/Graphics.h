// The graphics facility of the platform bundle: the source of Direct3DCreate8. Both backends
// draw with the same software rasteriser; the SDL one shows the frames in the game window, the
// headless one keeps them for tests and fails on request.
#pragma once

#include <memory>

#include "platform/graphics/D3D8.h"

namespace platform {

class Graphics {
public:
    Graphics() = default;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics() = default;

    // A new interface object with one reference, or null when this facility refuses. Objects
    // made through it may outlive the facility only as long as the facility's owner allows: the
    // facility must stay alive until every device it made is released.
    virtual IDirect3D8* CreateDirect3D() = 0;
};

class HeadlessGraphics;

// Presents in the SDL window of the device's focus window (platform::sdl::SdlWindowOf): a
// streaming ARGB8888 texture at the back buffer's logical size, letterboxed; windowed or full
// screen on the desktop mode as the present parameters say; no vsync.
std::unique_ptr<Graphics> CreateSdlGraphics();

std::unique_ptr<HeadlessGraphics> CreateHeadlessGraphics();

}  // namespace platform
