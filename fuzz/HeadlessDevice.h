// The engine's device started once, windowed 640 x 480, on the headless window and graphics
// facilities, for the targets that draw.
#pragma once

#include "ProgramFolder.h"
#include "draw2d/RenderList.h"
#include "gfx/Device.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform/headless/HeadlessWindow.h"

namespace fuzz {

inline platform::LResult GameWindowProcedure(platform::WindowHandle window, std::uint32_t message,
                                             platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().window->DefWindowProc(window, message, wParam, lParam);
}

// The game window, for the targets that attach input to it.
inline platform::WindowHandle StartDeviceOnce() {
    static platform::headless::HeadlessWindow windows(&Folder().Clock());
    static platform::HeadlessGraphics graphics;
    static platform::WindowHandle window = platform::kNoWindow;
    static const bool started = [] {
        platform::Platform bundle = platform::Current();
        bundle.graphics = &graphics;
        bundle.window = &windows;
        platform::Install(bundle);
        windows.RegisterClass(0, "GameWindow", GameWindowProcedure);
        window = windows.CreateWindow(0, "GameWindow", "game", platform::kWsOverlapped, 0, 0, 646,
                                      505, platform::kNoWindow);
        windows.ShowWindow(window, platform::kSwShow);
        return StartDevice(window, Windowed, 640, 480, platform::D3DFMT_R5G6B5,
                           platform::D3DFMT_D16) == 0;
    }();
    FUZZ_CHECK(started);
    return window;
}

// Texture slots first to last without a texture, as a failed load leaves them, so an input
// starts without the pictures of the last one.
inline void EmptyTextureSlots(int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        GetRenderList().LoadSlotTexture(slot, "none.png");
    }
}

}  // namespace fuzz
