// What a backend gives the software device: the desktop, the faults and the trace of the
// headless backend, and the presenter that shows frames. Devices and their resources share the
// host, so it lives as long as any of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/D3D8.h"
#include "platform/graphics/HeadlessGraphics.h"

namespace platform {

class SoftDevice;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Windowed or full screen as the parameters say; false when the host cannot do it.
    virtual bool Configure(const D3DPRESENT_PARAMETERS& params) = 0;
    // 0xFFRRGGBB rows; changed is false when they are those of the previous Present, so a
    // presenter that still shows that frame has nothing to do.
    virtual void Present(const std::uint32_t* pixels, int width, int height, bool changed) = 0;
};

class DeviceHost {
public:
    virtual ~DeviceHost() = default;

    virtual bool Direct3DAvailable() { return true; }
    virtual D3DDISPLAYMODE DesktopMode() = 0;
    virtual std::uint32_t VertexShaderVersion() { return D3DVS_VERSION_1_1; }
    virtual bool TextureFormatUsable(D3DFORMAT format);
    // D3D_OK, or the failure due for this call.
    virtual HRESULT TakeFault(DeviceCall) { return D3D_OK; }
    virtual bool Tracing() const { return false; }
    virtual void Trace(std::string) {}
    // Null when no presenter can be made for the window.
    virtual std::unique_ptr<Presenter> CreatePresenter(WindowHandle window) = 0;
    virtual void DeviceCreated(SoftDevice*, const D3DPRESENT_PARAMETERS&, D3DDEVTYPE,
                               std::uint32_t) {}
    virtual void DeviceReset(SoftDevice*, const D3DPRESENT_PARAMETERS&) {}
    virtual void DeviceDestroyed(SoftDevice*) {}

    std::uint32_t NextTextureSerial() { return ++textureSerial_; }

private:
    std::uint32_t textureSerial_ = 0;
};

// The interface object over a host.
IDirect3D8* CreateSoftDirect3D(std::shared_ptr<DeviceHost> host);

}  // namespace platform
