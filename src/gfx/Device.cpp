/*
 * Creates the Direct3D 8 device, brackets each frame, and resets or releases the device. The
 * functions share one DeviceState, which StartDevice fills first. BeginFrame notices a lost device
 * and resets it when possible; EndFrame presents the picture. A reset, whether after a loss or for
 * a new display mode, holds the device lock and runs in a fixed order: resources let go, present
 * parameters set, Reset called, and resources restored only if it succeeded.
 */
#include "gfx/Device.h"

#include <cstring>

#include "app/ScopedLock.h"
#include "app/TextResources.h"
#include "gfx/DeviceTransforms.h"
#include "gfx/IndexBuffer.h"
#include "gfx/RenderStates.h"
#include "gfx/Textures.h"
#include "gfx/VertexBuffer.h"
#include "gfx/VertexShader.h"
#include "platform/Platform.h"
#include "platform/Window.h"

using platform::D3DFORMAT;
using platform::HRESULT;

namespace {

// Numbers of the texts that StartDevice loads for its three kinds of failure.
constexpr int kNoDirect3DText = 1;
constexpr int kTwentyFourBitText = 2;
constexpr int kNoDeviceText = 3;

// Nulling the pointer makes a second call do nothing, so NotifyDeviceLost and ReleaseDevice can
// both run on the same surfaces.
template <typename Interface>
void ReleaseAndNull(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Without a platform window the rectangle saved earlier stays as it is.
void ReadWindowRect(DeviceState& state) {
    if (platform::Window* windows = platform::Current().window) {
        windows->GetWindowRect(state.window, state.savedWindowRect);
    }
}

void PlaceWindowAtSavedRect(const DeviceState& state) {
    if (platform::Window* windows = platform::Current().window) {
        const platform::Rect& rect = state.savedWindowRect;
        // Besides restoring place and size, this takes the window out of the topmost group and
        // shows it.
        windows->SetWindowPos(state.window, platform::kHwndNoTopmost, rect.left, rect.top,
                              rect.Width(), rect.Height(), platform::kSwpShowWindow);
    }
}

D3DFORMAT DesktopFormat(const DeviceState& state) {
    platform::D3DDISPLAYMODE mode;
    // Direct3D missing and a failed query both give the unknown format, so callers cannot tell
    // them apart.
    if (state.direct3d == nullptr ||
        platform::FAILED(state.direct3d->GetAdapterDisplayMode(0, &mode))) {
        return platform::D3DFMT_UNKNOWN;
    }
    return mode.Format;
}

// Decides whether the frame's clear includes stencil; Direct3D fails a stencil clear when the
// depth buffer has none.
bool HasStencil(D3DFORMAT depthFormat) {
    return depthFormat == platform::D3DFMT_D15S1 || depthFormat == platform::D3DFMT_D24S8 ||
           depthFormat == platform::D3DFMT_D24X4S4;
}

// A CPU-visible copy of the quad's indices for every indexed screen-quad draw.
void CreateQuadIndexBuffer(DeviceState& state) {
    // Managed buffers survive a device reset, so the indices are written just once, at start.
    state.quadIndexBuffer =
        NewIndexBuffer(sizeof QuadIndices, 0, platform::D3DFMT_INDEX16, platform::D3DPOOL_MANAGED);
    // A negative handle means no buffer was made; StartDevice carries on either way.
    if (state.quadIndexBuffer < 0) {
        return;
    }
    if (std::uint8_t* bytes = LockIndexBuffer(state.quadIndexBuffer, 0, 0, 0)) {
        std::memcpy(bytes, QuadIndices, sizeof QuadIndices);
        UnlockIndexBuffer(state.quadIndexBuffer);
    }
}

// After a successful Reset: the window back in place for windowed presentation, then every
// registry restored.
void FinishReset(const DeviceState& state, bool placeWindow) {
    // ChangeDisplayMode asks for the window to be placed; ResetDevice does not, so a window that
    // has been moved stays where it is.
    if (placeWindow && state.displayMode == Windowed) {
        PlaceWindowAtSavedRect(state);
    }
    NotifyDeviceReset();
}

}  // namespace

HRESULT StartDevice(platform::WindowHandle window, std::uint8_t mode, int width, int height,
                    D3DFORMAT backBufferFormat, D3DFORMAT depthStencilFormat) {
    DeviceState& state = GetDeviceState();
    state.window = window;
    // Read before the device exists, since creating it in full screen can change the window.
    ReadWindowRect(state);

    state.direct3d = platform::Direct3DCreate8(platform::D3D_SDK_VERSION);
    if (state.direct3d == nullptr) {
        state.errorText = LoadText(kNoDirect3DText);
        return DeviceStartFailed;
    }
    // A 24-bit desktop is refused here, before any device is tried. If the format cannot be read,
    // the start goes on.
    if (DesktopFormat(state) == platform::D3DFMT_R8G8B8) {
        state.errorText = LoadText(kTwentyFourBitText);
        return DeviceStartFailed;
    }

    // Zeroed first; the fields that depend on the mode are left to SetPresentMode below.
    state.presentParams = platform::D3DPRESENT_PARAMETERS{};
    state.presentParams.BackBufferWidth = static_cast<std::uint32_t>(width);
    state.presentParams.BackBufferHeight = static_cast<std::uint32_t>(height);
    state.presentParams.BackBufferCount = 1;
    state.presentParams.MultiSampleType = platform::D3DMULTISAMPLE_NONE;
    state.presentParams.hDeviceWindow = platform::kNoWindow;
    state.presentParams.EnableAutoDepthStencil = 1;
    state.presentParams.AutoDepthStencilFormat = depthStencilFormat;
    state.presentParams.Flags = 0;
    state.presentParams.FullScreen_RefreshRateInHz = 0;
    // Has to come before CreateDevice, which reads the swap effect, format and windowed flag set
    // here.
    SetPresentMode(mode, backBufferFormat);

    state.clearFlags = platform::D3DCLEAR_TARGET | platform::D3DCLEAR_ZBUFFER;
    if (HasStencil(depthStencilFormat)) {
        state.clearFlags |= platform::D3DCLEAR_STENCIL;
    }

    // The result of the query is not checked: caps still at zero lie below version 1.1 and lead to
    // software vertex processing.
    state.caps = platform::D3DCAPS8{};
    state.direct3d->GetDeviceCaps(0, platform::D3DDEVTYPE_HAL, &state.caps);
    std::uint32_t behaviour = platform::D3DCREATE_MULTITHREADED;
    if (state.caps.VertexShaderVersion >= platform::D3DVS_VERSION_1_1) {
        behaviour |= platform::D3DCREATE_HARDWARE_VERTEXPROCESSING;
        state.hardwareVertexProcessing = 1;
    } else {
        behaviour |= platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        state.hardwareVertexProcessing = 0;
    }

    HRESULT result = state.direct3d->CreateDevice(0, platform::D3DDEVTYPE_HAL, window, behaviour,
                                                  &state.presentParams, &state.device);
    if (platform::FAILED(result)) {
        // Without a hardware device the reference rasterizer is tried, with the same behaviour
        // flags and parameters.
        result = state.direct3d->CreateDevice(0, platform::D3DDEVTYPE_REF, window, behaviour,
                                              &state.presentParams, &state.device);
        if (platform::FAILED(result)) {
            // The other functions take a null device to mean that none is running. Direct3D itself
            // stays held until ReleaseDevice.
            state.device = nullptr;
            state.errorText = LoadText(kNoDeviceText);
            return result;
        }
    }

    // Keeps the format asked for, even in windowed mode, where keptBackBufferFormat takes the
    // desktop's.
    state.creationFormat = backBufferFormat;
    FetchDefaultSurfaces();
    CheckTextureFormats();
    CreateQuadIndexBuffer(state);
    return 0;
}

const char* GetDeviceErrorText() {
    // The pointer belongs to the state's string and holds only until that text changes or the
    // state is replaced.
    return GetDeviceState().errorText.c_str();
}

void ReleaseDevice() {
    DeviceState& state = GetDeviceState();
    // Callbacks run first, while the device and its resources still exist. They must not call
    // AddReleaseCallback, which would change the list being walked.
    for (ReleaseCallback callback : state.releaseCallbacks) {
        callback();
    }
    DeleteAllVertexBuffers();
    DeleteAllIndexBuffers();
    DeleteAllVertexShaders();
    ReleaseAllTextures();
    DeleteAllTextures();
    state.releaseCallbacks.clear();
    // The buffer went with DeleteAllIndexBuffers, so its handle must not be used again.
    state.quadIndexBuffer = -1;
    // Surfaces go before the device that made them, and the device before Direct3D.
    ReleaseAndNull(state.defaultDepthStencil);
    ReleaseAndNull(state.defaultRenderTarget);
    ReleaseAndNull(state.device);
    ReleaseAndNull(state.direct3d);
}

// A failure code means that no scene was begun. A device still lost is left alone and asked again
// next frame; one ready for a reset is reset at once, and the frame goes on if that works.
HRESULT BeginFrame(int red, int green, int blue) {
    DeviceState& state = GetDeviceState();
    if (state.device == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    HRESULT result = state.device->TestCooperativeLevel();
    if (result == platform::D3DERR_DEVICELOST) {
        return result;
    }
    if (result == platform::D3DERR_DEVICENOTRESET) {
        result = ResetDevice();
    }
    if (platform::FAILED(result)) {
        return result;
    }
    // Opaque colour from the low 8 bits of each part: 255, 128, 0 gives 0xFFFF8000.
    const platform::D3DCOLOR colour = 0xFF000000u | (static_cast<std::uint32_t>(red) & 0xFF) << 16 |
                                      (static_cast<std::uint32_t>(green) & 0xFF) << 8 |
                                      (static_cast<std::uint32_t>(blue) & 0xFF);
    // Depth is cleared to 1, the far end, and stencil, if included, to 0.
    result = state.device->Clear(0, nullptr, state.clearFlags, colour, 1.0f, 0);
    if (platform::FAILED(result)) {
        return result;
    }
    return state.device->BeginScene();
}

HRESULT EndFrame() {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        // Results are ignored here: a device lost while presenting shows up in the next
        // BeginFrame's cooperative level test.
        device->EndScene();
        device->Present(nullptr, nullptr, platform::kNoWindow, nullptr);
    }
    return 0;
}

HRESULT ResetDevice() {
    DeviceState& state = GetDeviceState();
    if (state.device == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    ScopedLock lock(GetDeviceLock());
    // Direct3D refuses a reset while resources in the default pool are still held, so they are let
    // go first.
    NotifyDeviceLost();
    // Set again rather than reused, because in windowed mode this reads the desktop's format,
    // which may have changed since.
    SetPresentMode(state.displayMode, state.keptBackBufferFormat);
    const HRESULT result = state.device->Reset(&state.presentParams);
    if (platform::FAILED(result)) {
        // Nothing is restored after a failure; that waits for a reset that works.
        return result;
    }
    FinishReset(state, false);
    return 0;
}

// Returns 0 in the new mode and DisplayModeKept when the old one stays; another failure code means
// that neither could be set.
HRESULT ChangeDisplayMode(std::uint8_t mode) {
    DeviceState& state = GetDeviceState();
    if (state.device == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    ScopedLock lock(GetDeviceLock());
    // These four values are what SetPresentMode changes, so together they are enough to go back.
    const platform::D3DPRESENT_PARAMETERS oldParams = state.presentParams;
    const std::uint8_t oldMode = state.displayMode;
    const int oldFullScreen = state.fullScreen;
    const D3DFORMAT oldFormat = state.keptBackBufferFormat;
    NotifyDeviceLost();
    // Read only when leaving windowed mode, and before the reset: between two full-screen modes it
    // would save the full-screen rectangle over the window's own.
    if (mode != Windowed && state.displayMode == Windowed) {
        ReadWindowRect(state);
    }
    SetPresentMode(mode, state.keptBackBufferFormat);
    HRESULT result = state.device->Reset(&state.presentParams);
    if (platform::SUCCEEDED(result)) {
        FinishReset(state, true);
        return 0;
    }
    // Retrying a mode the device refused would leave every later frame undrawn: go back to the
    // mode that worked.
    state.presentParams = oldParams;
    state.displayMode = oldMode;
    state.fullScreen = oldFullScreen;
    state.keptBackBufferFormat = oldFormat;
    // No second loss notice is needed, as the resources let go above have not been restored yet.
    result = state.device->Reset(&state.presentParams);
    if (platform::SUCCEEDED(result)) {
        FinishReset(state, true);
        return DisplayModeKept;
    }
    // A lost device refuses every reset for now, not this mode: BeginFrame resets it in the old
    // mode once it can be reset.
    return result == platform::D3DERR_DEVICELOST ? DisplayModeKept : result;
}

// Changes only the stored settings; the device follows at the next creation or reset. Always
// returns 1.
int SetPresentMode(std::uint8_t mode, D3DFORMAT backBufferFormat) {
    DeviceState& state = GetDeviceState();
    platform::D3DPRESENT_PARAMETERS& params = state.presentParams;
    state.displayMode = mode;
    switch (mode) {
        case FullScreen:
        case FullScreenImmediate:
        case FullScreenCopy:
            // The three full-screen modes differ in two fields: FullScreenCopy has the copy swap
            // effect, and FullScreenImmediate presents without waiting for the vertical retrace.
            params.Windowed = 0;
            params.SwapEffect = mode == FullScreenCopy ? platform::D3DSWAPEFFECT_COPY
                                                       : platform::D3DSWAPEFFECT_DISCARD;
            params.FullScreen_PresentationInterval = mode == FullScreenImmediate
                                                         ? platform::D3DPRESENT_INTERVAL_IMMEDIATE
                                                         : platform::D3DPRESENT_INTERVAL_DEFAULT;
            params.BackBufferFormat = backBufferFormat;
            state.keptBackBufferFormat = backBufferFormat;
            state.fullScreen = 1;
            break;
        case Windowed:
            params.Windowed = 1;
            params.SwapEffect = platform::D3DSWAPEFFECT_DISCARD;
            // Direct3D 8 accepts only the default interval, 0, for a windowed device.
            params.FullScreen_PresentationInterval = 0;
            // A later switch to full screen then uses the desktop's format.
            params.BackBufferFormat = DesktopFormat(state);
            state.keptBackBufferFormat = params.BackBufferFormat;
            state.fullScreen = 0;
            break;
        default:
            // An unlisted mode leaves the present parameters and fullScreen as they were.
            state.keptBackBufferFormat = backBufferFormat;
            break;
    }
    return 1;
}

void NotifyDeviceLost() {
    DeviceState& state = GetDeviceState();
    NotifyTexturesLost();
    NotifyVertexBuffersLost();
    NotifyIndexBuffersLost();
    // A reference still held to either of these surfaces would make Reset fail.
    ReleaseAndNull(state.defaultDepthStencil);
    ReleaseAndNull(state.defaultRenderTarget);
}

void NotifyDeviceReset() {
    NotifyTexturesReset();
    NotifyVertexBuffersReset();
    NotifyIndexBuffersReset();
    FetchDefaultSurfaces();
    // A reset loses the device's transforms, so the projection kept in the state is set again.
    SetProjection(GetDeviceState().projection);
}

void FetchDefaultSurfaces() {
    DeviceState& state = GetDeviceState();
    if (state.device == nullptr) {
        return;
    }
    // Fetching a surface adds a reference to it, so the ones held are released first or they would
    // leak. After a loss notice they are null already.
    ReleaseAndNull(state.defaultRenderTarget);
    ReleaseAndNull(state.defaultDepthStencil);
    state.device->GetRenderTarget(&state.defaultRenderTarget);
    state.device->GetDepthStencilSurface(&state.defaultDepthStencil);
    state.device->SetRenderTarget(state.defaultRenderTarget, state.defaultDepthStencil);
}

void AddReleaseCallback(ReleaseCallback callback) {
    // Kept in the order added and run once by the next ReleaseDevice, which empties the list; a
    // callback added twice runs twice.
    GetDeviceState().releaseCallbacks.push_back(callback);
}

D3DFORMAT GetAdapterFormat() {
    return DesktopFormat(GetDeviceState());
}

int HasHardwareVertexProcessing() {
    // Chosen in StartDevice: 1 if the hardware reports vertex shaders 1.1 or later, otherwise 0.
    return GetDeviceState().hardwareVertexProcessing;
}

int IsFullScreen() {
    // Follows the mode last set, and goes back to the old value when ChangeDisplayMode restores
    // the old mode.
    return GetDeviceState().fullScreen;
}

HRESULT CheckFormat(std::uint32_t adapter, platform::D3DDEVTYPE type, D3DFORMAT adapterFormat,
                    std::uint32_t usage, platform::D3DRESOURCETYPE resourceType,
                    D3DFORMAT checkFormat) {
    platform::IDirect3D8* direct3d = GetDeviceState().direct3d;
    if (direct3d == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    return direct3d->CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType,
                                       checkFormat);
}

HRESULT CreateTextureFromMemory(const void* bytes, std::uint32_t count, D3DFORMAT format,
                                platform::IDirect3DTexture8** texture,
                                platform::D3DXIMAGE_INFO* info, platform::D3DPOOL pool,
                                std::uint32_t usage) {
    // Reading the header first lets bytes that are no known image fail before a texture is
    // created.
    HRESULT result = platform::D3DXGetImageInfoFromFileInMemory(bytes, count, info);
    if (platform::FAILED(result)) {
        return result;
    }
    // Direct3D allows render targets only in the default pool, so the caller's choice is
    // overridden.
    if (usage == platform::D3DUSAGE_RENDERTARGET) {
        pool = platform::D3DPOOL_DEFAULT;
    }
    // Width and height 0 take the size from the image; one mip level is made, with no filtering
    // and no colour key.
    return platform::D3DXCreateTextureFromFileInMemoryEx(
        GetDevice(), bytes, count, 0, 0, 1, usage, format, pool, platform::D3DX_FILTER_NONE,
        platform::D3DX_FILTER_NONE, 0, info, nullptr, texture);
}

void ResetDeviceModule() {
    // Must come first: assigning a fresh state would drop the interface pointers without releasing
    // them.
    ReleaseDevice();
    GetDeviceState() = DeviceState{};
    ResetTextureCaps();
}
