// The engine's device on the headless graphics facility, for the gfx, draw2d and model3d tests:
// a temporary program folder, a headless window facility with one game window, the headless
// graphics installed in the platform bundle, and every graphics global reset when it ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Drawable.h"
#include "draw2d/ModalLayer.h"
#include "draw2d/RenderList.h"
#include "gfx/Device.h"
#include "gfx/RenderListReset.h"
#include "gfx/Texture.h"
#include "model3d/Camera.h"
#include "model3d/Object3D.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/TempProgramFolder.h"

namespace gfx_test {

inline platform::LResult GameWindowProcedure(platform::WindowHandle window, std::uint32_t message,
                                             platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().window->DefWindowProc(window, message, wParam, lParam);
}

class EngineDevice {
public:
    EngineDevice() : windows_(&folder_.Clock()) {
        previous_ = platform::Current();
        platform::Platform bundle = previous_;
        bundle.graphics = &graphics_;
        bundle.window = &windows_;
        platform::Install(bundle);
        windows_.RegisterClass(0, "GameWindow", GameWindowProcedure);
        window_ = windows_.CreateWindow(0, "GameWindow", "game", platform::kWsOverlapped, 100, 50,
                                        646, 505, platform::kNoWindow);
        windows_.ShowWindow(window_, platform::kSwShow);
    }

    ~EngineDevice() {
        ResetDeviceModule();
        ResetRenderList();
        ClearDrawList();
        ResetLayerStack();
        DeleteAllCameras();
        ResetModel3D();
        platform::Install(previous_);
    }

    EngineDevice(const EngineDevice&) = delete;
    EngineDevice& operator=(const EngineDevice&) = delete;

    // The game's start: windowed 640 x 480, R5G6B5 asked for, 16-bit depth.
    platform::HRESULT Start(platform::D3DFORMAT depth = platform::D3DFMT_D16,
                            std::uint8_t mode = Windowed) {
        return StartDevice(window_, mode, 640, 480, platform::D3DFMT_R5G6B5, depth);
    }

    // Starts and fails the test when the device does not come up.
    void StartOrFail() { ASSERT_EQ(Start(), 0); }

    // Traces from now on, forgetting what was traced before.
    void Trace() {
        graphics_.SetTracing(true);
        graphics_.ClearTrace();
    }
    const std::vector<std::string>& TraceLines() const { return graphics_.Trace(); }

    platform::HeadlessGraphics& Graphics() { return graphics_; }
    platform::headless::HeadlessWindow& Windows() { return windows_; }
    platform::WindowHandle Window() const { return window_; }
    test_support::TempProgramFolder& Folder() { return folder_; }

private:
    test_support::TempProgramFolder folder_;
    platform::headless::HeadlessWindow windows_;
    platform::HeadlessGraphics graphics_;
    platform::Platform previous_;
    platform::WindowHandle window_ = platform::kNoWindow;
};

// The parameters of the game's start: windowed, 640 x 480 in the desktop's format (X8R8G8B8 on
// the headless desktop), one back buffer discarded at each present, automatic 16-bit depth.
inline void ExpectGameStartParameters(const platform::D3DPRESENT_PARAMETERS& params) {
    EXPECT_EQ(params.Windowed, 1);
    EXPECT_EQ(params.BackBufferWidth, 640u);
    EXPECT_EQ(params.BackBufferHeight, 480u);
    EXPECT_EQ(params.BackBufferFormat, platform::D3DFMT_X8R8G8B8);
    EXPECT_EQ(params.BackBufferCount, 1u);
    EXPECT_EQ(params.EnableAutoDepthStencil, 1);
    EXPECT_EQ(params.AutoDepthStencilFormat, platform::D3DFMT_D16);
    EXPECT_EQ(params.SwapEffect, platform::D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(params.FullScreen_PresentationInterval, 0u);
}

// Pixel (x, y) of an A8R8G8B8 texture as 0xAARRGGBB, read through a whole-level lock.
inline std::uint32_t ArgbPixel(Texture& texture, int x, int y) {
    int pitch = 0;
    const std::uint8_t* bits = texture.Lock(&pitch);
    if (bits == nullptr) {
        ADD_FAILURE() << "the texture does not lock";
        return 0;
    }
    const std::uint8_t* p = bits + y * pitch + x * 4;
    const std::uint32_t value =
        p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    texture.Unlock();
    return value;
}

// The lines of the trace from the first that starts with the prefix (all of them when none
// does).
inline std::vector<std::string> TraceFrom(const std::vector<std::string>& lines,
                                          const std::string& prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) {
            return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
        }
    }
    return lines;
}

}  // namespace gfx_test
