// The one Direct3D device of the game window and everything global to it, kept in one record
// that the drawing code reads the device from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CriticalSection.h"
#include "platform/WindowConstants.h"
#include "platform/WindowHandle.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/D3DXMath.h"

// Presentation modes; the number is what the display-mode request and the present-parameter
// table use.
enum DisplayMode : std::uint8_t {
    FullScreen = 0,
    FullScreenImmediate = 1,
    FullScreenCopy = 2,
    Windowed = 3,
};

using ReleaseCallback = void (*)();

struct DeviceState {
    platform::IDirect3D8* direct3d = nullptr;
    platform::IDirect3DDevice8* device = nullptr;
    platform::WindowHandle window = platform::kNoWindow;
    // Restored when windowed presentation comes back.
    platform::Rect savedWindowRect;
    platform::D3DPRESENT_PARAMETERS presentParams;
    platform::D3DCAPS8 caps;
    int hardwareVertexProcessing = 0;
    std::uint8_t displayMode = FullScreen;
    int fullScreen = 0;
    platform::D3DFORMAT keptBackBufferFormat = platform::D3DFMT_UNKNOWN;
    // The adapter format every texture-format check uses.
    platform::D3DFORMAT creationFormat = platform::D3DFMT_UNKNOWN;
    std::uint32_t clearFlags = 0;
    platform::IDirect3DSurface8* defaultRenderTarget = nullptr;
    platform::IDirect3DSurface8* defaultDepthStencil = nullptr;
    std::string errorText;
    int quadIndexBuffer = -1;
    std::vector<ReleaseCallback> releaseCallbacks;
    platform::D3DXMATRIX projection;
    platform::D3DXMATRIX view;
    platform::D3DXMATRIX inverseView;
    platform::D3DXPLANE frustumPlanes[6];
};

DeviceState& GetDeviceState();
// Held from the lost fan-out to the end of the reset fan-out of a reset or mode change.
CriticalSection& GetDeviceLock();
// The device, null before the start and after the release.
inline platform::IDirect3DDevice8* GetDevice() {
    return GetDeviceState().device;
}
