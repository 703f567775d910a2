/*
 * Answers Direct3D 8 adapter queries for a single adapter and creates the software devices.
 * CreateSoftDirect3D gives out the object only if the host says Direct3D is available, and the
 * object then shares ownership of that host with the devices it makes. The display mode, shader
 * version, faults and presenters come from the host, so results depend on it. CreateDevice checks
 * its arguments, completes the presentation parameters and configures a presenter before it builds
 * the device, and it writes the caller's results last.
 */
#include <memory>
#include <utility>

#include "platform/graphics/DeviceHost.h"
#include "platform/graphics/PixelFormats.h"
#include "platform/graphics/SoftDevice.h"
#include "platform/graphics/SoftResources.h"

namespace platform {
namespace {

constexpr std::uint32_t kMaxTextureSide = 4096;
// Mask for the bits of which CreateDevice demands exactly one.
constexpr std::uint32_t kVertexProcessingFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                                 D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                                 D3DCREATE_MIXED_VERTEXPROCESSING;

// Born with one reference, which belongs to the caller, and deleted by the last Release.
class SoftDirect3D final : public RefCounted<IDirect3D8> {
public:
    explicit SoftDirect3D(std::shared_ptr<DeviceHost> host) : host_(std::move(host)) {}

    std::uint32_t GetAdapterCount() override { return 1; }

    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) override {
        if (adapter != 0 || mode == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *mode = host_->DesktopMode();
        return D3D_OK;
    }

    HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        if (adapter != 0 || caps == nullptr || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        *caps = D3DCAPS8();
        // Fields not set from here on keep the defaults of D3DCAPS8().
        caps->DeviceType = type;
        caps->TextureCaps = D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA;
        caps->MaxTextureWidth = kMaxTextureSide;
        caps->MaxTextureHeight = kMaxTextureSide;
        caps->MaxActiveLights = kMaxActiveLights;
        caps->MaxStreams = 16;
        caps->VertexShaderVersion = host_->VertexShaderVersion();
        caps->MaxVertexShaderConst = 96;
        return D3D_OK;
    }

    // The unnamed adapter format is ignored, so the answer does not depend on the display mode.
    HRESULT CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT,
                              std::uint32_t usage, D3DRESOURCETYPE resourceType,
                              D3DFORMAT checkFormat) override {
        if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        const bool texture = resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE;
        // Any usage bit besides these two makes the format unavailable rather than the call
        // invalid.
        const bool plainUsage = (usage & ~(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) == 0;
        return texture && plainUsage && IsTextureColourFormat(checkFormat) &&
                       host_->TextureFormatUsable(checkFormat)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }

    HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, WindowHandle focusWindow,
                         std::uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice8** device) override {
        if (device == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *device = nullptr;
        const std::uint32_t processing = behaviorFlags & kVertexProcessingFlags;
        // Comparing for equality refuses both no flag and a combination of two. Other behaviour
        // bits were masked out and are not judged here.
        const bool oneProcessing = processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
                                   processing == D3DCREATE_HARDWARE_VERTEXPROCESSING ||
                                   processing == D3DCREATE_MIXED_VERTEXPROCESSING;
        if (adapter != 0 || params == nullptr || !oneProcessing ||
            (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        // Asked only once the arguments have passed, and separately for HAL and REF, so one type
        // can fail while the other works.
        const HRESULT fault = host_->TakeFault(
            type == D3DDEVTYPE_HAL ? DeviceCall::kCreateDeviceHal : DeviceCall::kCreateDeviceRef);
        if (FAILED(fault)) {
            return fault;
        }
        // Works on a copy, so a failed call leaves the caller's parameters as they were.
        D3DPRESENT_PARAMETERS completed = *params;
        const HRESULT checked =
            CompletePresentParameters(completed, focusWindow, host_->DesktopMode());
        if (FAILED(checked)) {
            return checked;
        }
        // An explicit device window takes precedence over the focus window.
        const WindowHandle window =
            completed.hDeviceWindow != kNoWindow ? completed.hDeviceWindow : focusWindow;
        std::unique_ptr<Presenter> presenter = host_->CreatePresenter(window);
        if (presenter == nullptr || !presenter->Configure(completed)) {
            return D3DERR_NOTAVAILABLE;
        }
        D3DCAPS8 caps;
        // The result can be ignored, as the adapter and type were checked above and caps is not
        // null.
        GetDeviceCaps(adapter, type, &caps);
        // The nothrow form yields null when memory for the object runs out, which is reported as a
        // result code.
        auto* created = new (std::nothrow) SoftDevice(host_, this, type, focusWindow, behaviorFlags,
                                                      completed, std::move(presenter), caps);
        if (created == nullptr) {
            return E_OUTOFMEMORY;
        }
        *params = completed;
        *device = created;
        return D3D_OK;
    }

private:
    std::shared_ptr<DeviceHost> host_;
};

}  // namespace

bool DeviceHost::TextureFormatUsable(D3DFORMAT format) {
    return IsTextureColourFormat(format);
}

// Returns null for a missing host as well as an unavailable Direct3D. Otherwise the caller owns
// the one reference and must release it.
IDirect3D8* CreateSoftDirect3D(std::shared_ptr<DeviceHost> host) {
    if (host == nullptr || !host->Direct3DAvailable()) {
        return nullptr;
    }
    return new (std::nothrow) SoftDirect3D(std::move(host));
}

}  // namespace platform
