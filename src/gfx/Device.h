// The device module: the start on the game window, the four presentation modes, the begin and
// end of each frame, recovery from a lost device, the switch between full-screen and windowed
// presentation, and the release. Free functions over the one DeviceState; the texture and
// buffer registries are told of loss, reset and release in a fixed order.
#pragma once

#include <cstdint>

#include "gfx/DeviceState.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/D3DX8.h"

// No Direct3D 8 interface, or a 24-bit desktop.
inline constexpr platform::HRESULT DeviceStartFailed = static_cast<platform::HRESULT>(0x82000001u);
// ChangeDisplayMode could not reset into the new mode and went back to the old one.
inline constexpr platform::HRESULT DisplayModeKept = 1;

// 0, DeviceStartFailed, or the result of the failed creation; the error text is set on failure.
platform::HRESULT StartDevice(platform::WindowHandle window, std::uint8_t mode, int width,
                              int height, platform::D3DFORMAT backBufferFormat,
                              platform::D3DFORMAT depthStencilFormat);
// The text of the last start-up failure ("" when none).
const char* GetDeviceErrorText();
// Release callbacks, buffers and shaders, textures, then the device and the interface.
void ReleaseDevice();

// Finds a lost device (the result is then negative and nothing may be drawn) or resets it,
// then clears to opaque (r, g, b) with depth 1 and begins the scene. 0 or a negative result.
platform::HRESULT BeginFrame(int red, int green, int blue);
// Ends the scene and presents; always 0.
platform::HRESULT EndFrame();
// Resets in the current mode under the device lock; 0 or the failed Reset's result.
platform::HRESULT ResetDevice();
// Resets into the mode. When that fails the old mode is reset again: DisplayModeKept when that
// worked or the device is lost (BeginFrame then resets it in the old mode), otherwise the failed
// result (negative), the device then waiting for BeginFrame's next reset in the old mode.
platform::HRESULT ChangeDisplayMode(std::uint8_t mode);
// Fills the present parameters for a mode 0 to 3; any other value only records it. Always 1.
int SetPresentMode(std::uint8_t mode, platform::D3DFORMAT backBufferFormat);

void NotifyDeviceLost();
void NotifyDeviceReset();
void FetchDefaultSurfaces();
// Called in registration order at the start of the release.
void AddReleaseCallback(ReleaseCallback callback);

platform::D3DFORMAT GetAdapterFormat();
int HasHardwareVertexProcessing();
int IsFullScreen();
platform::HRESULT CheckFormat(std::uint32_t adapter, platform::D3DDEVTYPE type,
                              platform::D3DFORMAT adapterFormat, std::uint32_t usage,
                              platform::D3DRESOURCETYPE resourceType,
                              platform::D3DFORMAT checkFormat);
// A texture of one level from an image file in memory, converted to the format unscaled; the
// default pool for render targets.
platform::HRESULT CreateTextureFromMemory(const void* bytes, std::uint32_t count,
                                          platform::D3DFORMAT format,
                                          platform::IDirect3DTexture8** texture,
                                          platform::D3DXIMAGE_INFO* info, platform::D3DPOOL pool,
                                          std::uint32_t usage);

// Forgets everything the module held (releasing what is still held); each test starts fresh.
void ResetDeviceModule();
