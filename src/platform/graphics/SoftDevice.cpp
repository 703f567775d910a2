/*
 * Keeps the state of a software Direct3D 8 device and owns the colour, depth and stencil arrays
 * that stand for its back buffer and depth surface. Calls are checked first, then host_ is asked
 * for a fault where the call can have one, and just then is state changed. The constructor and
 * Reset both size the arrays from params_ and then restore the default states, in that order.
 * Clear records when a buffer holds one value throughout and skips repeating it, while Present
 * hands the colours to the presenter with a flag telling whether they may have changed. Bound
 * textures and buffers each hold a reference, which ReleaseBindings gives back.
 */
#include "platform/graphics/SoftDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/graphics/D3DXMath.h"
#include "platform/graphics/PixelFormats.h"

namespace platform {
namespace {

// Applies to each side on its own, so the largest back buffer has 4096 x 4096 = 16,777,216 pixels.
constexpr std::uint32_t kMaxBackBufferSide = 4096;

bool IsDepthFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D32:
        case D3DFMT_D15S1:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D16:
            return true;
        default:
            return false;
    }
}

// Decides whether AllocateBuffers makes a stencil array, and through that whether Clear accepts
// D3DCLEAR_STENCIL.
bool HasStencil(D3DFORMAT format) {
    return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

bool IsBackBufferFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return true;
        default:
            return false;
    }
}

// v & (v - 1) removes the lowest set bit, so a power of two leaves nothing: 8 & 7 is 0, but 6 & 5
// is 4. Zero would pass that test too and is turned away first.
bool IsPowerOfTwo(std::uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}

// The slot is the state's own number, used directly as an index into transforms_, which must
// therefore reach past the last of the 256 world matrices. Numbers in the gaps between the
// accepted ranges give -1, which callers must test before indexing.
int TransformSlot(D3DTRANSFORMSTATETYPE state) {
    const std::uint32_t s = state;
    if (s == D3DTS_VIEW || s == D3DTS_PROJECTION ||
        (s >= D3DTS_TEXTURE0 && s < D3DTS_TEXTURE0 + kTextureStageCount) ||
        (s >= D3DTS_WORLD && s < D3DTS_WORLD + 256)) {
        return static_cast<int>(s);
    }
    return -1;
}

}  // namespace

// A reference to the surface is counted in held_ and also on the device, so the device stays alive
// while a program still holds one of its surfaces. Reset refuses to run while such references are
// out.
std::uint32_t ImplicitSurface::AddRef() {
    ++held_;
    return device_.AddRef();
}

std::uint32_t ImplicitSurface::Release() {
    // The count is copied to a local because held_ may no longer exist once the device has been
    // released.
    const int left = --held_;
    device_.Release();  // may delete the device and this surface with it
    return static_cast<std::uint32_t>(left);
}

// The description is built from the device's current parameters at each call, so after a
// successful Reset the same surface reports the new size and format.
HRESULT ImplicitSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DPRESENT_PARAMETERS& p = device_.Parameters();
    *desc = D3DSURFACE_DESC();
    desc->Format = depth_ ? p.AutoDepthStencilFormat : p.BackBufferFormat;
    desc->Usage = depth_ ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET;
    desc->Width = p.BackBufferWidth;
    desc->Height = p.BackBufferHeight;
    return D3D_OK;
}

// Fills in what the program left open and checks the rest. All work is done on a copy that is
// written back at the end, so a failure leaves the caller's structure as it was.
HRESULT CompletePresentParameters(D3DPRESENT_PARAMETERS& params, WindowHandle window,
                                  const D3DDISPLAYMODE& desktop) {
    D3DPRESENT_PARAMETERS p = params;
    if (p.BackBufferCount == 0) {
        p.BackBufferCount = 1;
    }
    // A count of 0 has just become 1, so this refuses two or more back buffers, any multisampling,
    // and swap effects outside Direct3D's range, including 0.
    if (p.BackBufferCount != 1 || p.MultiSampleType != D3DMULTISAMPLE_NONE ||
        p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
        return D3DERR_INVALIDCALL;
    }
    if (p.Windowed) {
        if (p.BackBufferFormat == D3DFMT_UNKNOWN) {
            p.BackBufferFormat = desktop.Format;
        }
        // A windowed back buffer is copied to the desktop as it is: the formats must agree.
        if (p.BackBufferFormat != desktop.Format || p.FullScreen_PresentationInterval != 0) {
            return D3DERR_INVALIDCALL;
        }
        // Missing sizes are taken from a window in windowed mode alone; full screen, a zero side
        // falls through to the size check below and fails.
        if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
            Rect client;
            Window* host = Current().window;
            // The window named in the parameters wins over the fallback argument. Reset passes
            // kNoWindow as the fallback, so there the parameters must name a window or give both
            // sides.
            const WindowHandle target = p.hDeviceWindow != kNoWindow ? p.hDeviceWindow : window;
            if (host == nullptr || !host->GetClientRect(target, client)) {
                return D3DERR_INVALIDCALL;
            }
            // Each side is completed separately: a width of 640 and height of 0 over an 800 x 600
            // client area give 640 x 600.
            p.BackBufferWidth = p.BackBufferWidth == 0 ? client.Width() : p.BackBufferWidth;
            p.BackBufferHeight = p.BackBufferHeight == 0 ? client.Height() : p.BackBufferHeight;
        }
    } else if (!IsBackBufferFormat(p.BackBufferFormat)) {
        return D3DERR_INVALIDCALL;
    }
    // Not a repeat of the checks above: a client area may itself be empty or too large, and a
    // windowed format has so far been compared with the desktop's but not with the formats a back
    // buffer can have.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
        p.BackBufferWidth > kMaxBackBufferSide || p.BackBufferHeight > kMaxBackBufferSide ||
        !IsBackBufferFormat(p.BackBufferFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    params = p;
    return D3D_OK;
}

// The parameters must already be complete, since AllocateBuffers uses their sizes as they are. The
// device takes a reference on owner and returns it in the destructor, and it announces itself to
// the host once buffers and states are ready.
SoftDevice::SoftDevice(std::shared_ptr<DeviceHost> host, IDirect3D8* owner, D3DDEVTYPE type,
                       WindowHandle focusWindow, std::uint32_t behaviorFlags,
                       const D3DPRESENT_PARAMETERS& params, std::unique_ptr<Presenter> presenter,
                       const D3DCAPS8& caps)
    : host_(std::move(host)),
      ledger_(std::make_shared<DeviceLedger>()),
      owner_(owner),
      type_(type),
      focusWindow_(focusWindow),
      behaviorFlags_(behaviorFlags),
      params_(params),
      presenter_(std::move(presenter)),
      caps_(caps),
      shaderConstants_(caps.MaxVertexShaderConst) {
    ledger_->host = host_;
    owner_->AddRef();
    AllocateBuffers();
    ResetStates();
    host_->DeviceCreated(this, params_, type_, behaviorFlags_);
}

// Bound resources are released first, while the device's members and the host are still there, and
// the reference on the owner goes last.
SoftDevice::~SoftDevice() {
    ReleaseBindings();
    host_->DeviceDestroyed(this);
    owner_->Release();
}

// Sizes the arrays from params_ and fills them with opaque black, depth 1 (far) and stencil 0. At
// 640 x 480 that is 307,200 entries each; without an automatic depth buffer the depth and stencil
// arrays are empty.
void SoftDevice::AllocateBuffers() {
    const std::size_t pixels = std::size_t{params_.BackBufferWidth} * params_.BackBufferHeight;
    colour_.assign(pixels, 0xFF000000u);
    depthBound_ = params_.EnableAutoDepthStencil != 0;
    depth_.assign(depthBound_ ? pixels : 0, 1.0f);
    // The new pixels have not been presented, and the uniform values below must match the fills
    // above, because Clear trusts them when it decides to skip work.
    frameChanged_ = true;
    uniformColour_ = 0xFF000000u;
    uniformDepth_ = 1.0f;
    // An empty array is how Clear recognises that there is no stencil.
    stencil_.assign(depthBound_ && HasStencil(params_.AutoDepthStencilFormat) ? pixels : 0, 0);
}

// Pointers are cleared as their references are returned, so a second call does nothing. That
// matters in Reset, which calls this itself and then again through ResetStates.
void SoftDevice::ReleaseBindings() {
    for (SoftTexture*& texture : textures_) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
    for (Stream& stream : streams_) {
        if (stream.buffer != nullptr) {
            stream.buffer->Release();
        }
        stream = Stream();
    }
    if (indices_ != nullptr) {
        indices_->Release();
        indices_ = nullptr;
    }
}

// Puts back Direct3D's defaults, for a new device and after a successful Reset. It reads params_
// and behaviorFlags_, so those must be current. Shaders already created stay in shaders_ with
// their handles valid; just the selection, the constants and the bindings are dropped.
void SoftDevice::ResetStates() {
    renderStates_.fill(0);
    auto& rs = renderStates_;
    // Depth testing starts on exactly when the device has an automatic depth buffer.
    rs[D3DRS_ZENABLE] = params_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_SOFTWAREVERTEXPROCESSING] =
        (behaviorFlags_ & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0 ? 1 : 0;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (std::uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        auto& ss = stageStates_[stage];
        ss.fill(0);
        // Stage 0 multiplies the texture with the incoming colour and the later stages start
        // disabled, so by default a single texture takes effect.
        ss[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ss[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts out reading the texture coordinate set of its own number.
        ss[D3DTSS_TEXCOORDINDEX] = stage;
        ss[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ss[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ss[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ss[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    D3DXMATRIX identity;
    // D3DXMatrixIdentity returns the matrix it was given, which is then copied into all the slots.
    transforms_.fill(*D3DXMatrixIdentity(&identity));
    ReleaseBindings();
    lights_.clear();
    enabledLights_.clear();
    material_ = D3DMATERIAL8();
    vertexShader_ = 0;
    baseVertexIndex_ = 0;
    std::fill(shaderConstants_.begin(), shaderConstants_.end(), std::array<float, 4>{});
}

// Puts the device in the lost state for lostPolls calls of TestCooperativeLevel. With 0 or less it
// goes straight to waiting for a Reset.
void SoftDevice::Lose(int lostPolls) {
    loss_ = lostPolls > 0 ? Loss::kLost : Loss::kNotReset;
    lostPolls_ = lostPolls;
}

// A program polls this to learn when Reset may be tried. After Lose(2) the first two calls answer
// D3DERR_DEVICELOST and the third D3DERR_DEVICENOTRESET, which then repeats until a Reset
// succeeds.
HRESULT SoftDevice::TestCooperativeLevel() {
    Trace("TestCooperativeLevel");
    switch (loss_) {
        case Loss::kLost:
            // The poll that brings the count to zero still answers lost; the new state shows from
            // the next call.
            if (--lostPolls_ <= 0) {
                loss_ = Loss::kNotReset;
            }
            return D3DERR_DEVICELOST;
        case Loss::kNotReset:
            return D3DERR_DEVICENOTRESET;
        default:
            return D3D_OK;
    }
}

// Rebuilds the device for new parameters. Once past the first two checks, even a failed call has
// ended the scene and dropped the bindings, while params_, the arrays and the caller's structure
// change on success alone.
HRESULT SoftDevice::Reset(D3DPRESENT_PARAMETERS* params) {
    Trace("Reset");
    if (params == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (loss_ == Loss::kLost) {
        return D3DERR_DEVICELOST;
    }
    inScene_ = false;
    // The bindings go before the ledger is read below, so the device's own references are already
    // gone when it looks for resources still held.
    ReleaseBindings();
    HRESULT result = host_->TakeFault(DeviceCall::kReset);
    D3DPRESENT_PARAMETERS completed = *params;
    if (SUCCEEDED(result)) {
        // Resources in the default pool and references to the back buffer or depth surface must be
        // released by the program before a Reset; any one left makes the call fail.
        const bool resourcesHeld =
            ledger_->defaultPoolResources > 0 || backBuffer_.Held() > 0 || depthSurface_.Held() > 0;
        result = resourcesHeld
                     ? D3DERR_INVALIDCALL
                     : CompletePresentParameters(completed, kNoWindow, host_->DesktopMode());
    }
    // The presenter is configured after the parameters pass and before the arrays are resized, so
    // its refusal leaves the old buffers in place.
    if (SUCCEEDED(result) && !presenter_->Configure(completed)) {
        result = D3DERR_NOTAVAILABLE;
    }
    if (FAILED(result)) {
        // A failed reset leaves the device waiting for one that succeeds.
        loss_ = Loss::kNotReset;
        return result;
    }
    *params = completed;
    // params_ has to be replaced before the next two calls, which take the sizes, the depth format
    // and the depth default from it.
    params_ = completed;
    AllocateBuffers();
    ResetStates();
    loss_ = Loss::kNone;
    host_->DeviceReset(this, params_);
    return D3D_OK;
}

// Shows the whole back buffer in the device's window; partial rectangles, another window or a
// dirty region are refused.
HRESULT SoftDevice::Present(const RECT* source, const RECT* dest, WindowHandle destWindow,
                            const void* dirtyRegion) {
    Trace("Present");
    if (source != nullptr || dest != nullptr || destWindow != kNoWindow || dirtyRegion != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Both loss states answer the same here. TestCooperativeLevel tells a program whether it can
    // reset yet.
    if (loss_ != Loss::kNone) {
        return D3DERR_DEVICELOST;
    }
    const HRESULT fault = host_->TakeFault(DeviceCall::kPresent);
    if (FAILED(fault)) {
        return fault;
    }
    // The flag tells the presenter whether the pixels may differ from those last presented. It is
    // cleared just after the hand-over, so a call that returned early with a fault keeps it set
    // for the next one.
    presenter_->Present(colour_.data(), static_cast<int>(params_.BackBufferWidth),
                        static_cast<int>(params_.BackBufferHeight), frameChanged_);
    frameChanged_ = false;
    return D3D_OK;
}

HRESULT SoftDevice::GetDeviceCaps(D3DCAPS8* caps) {
    if (caps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *caps = caps_;
    return D3D_OK;
}

// In a window the mode is the desktop's; full screen it is made up from the back buffer's size and
// format and the requested refresh rate.
HRESULT SoftDevice::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (mode == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (params_.Windowed) {
        *mode = host_->DesktopMode();
    } else {
        *mode = {params_.BackBufferWidth, params_.BackBufferHeight,
                 params_.FullScreen_RefreshRateInHz, params_.BackBufferFormat};
    }
    return D3D_OK;
}

// The caller receives a reference and must release it, or a later Reset fails.
HRESULT SoftDevice::GetRenderTarget(IDirect3DSurface8** surface) {
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    backBuffer_.AddRef();
    *surface = &backBuffer_;
    return D3D_OK;
}

HRESULT SoftDevice::GetDepthStencilSurface(IDirect3DSurface8** surface) {
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (!params_.EnableAutoDepthStencil) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    depthSurface_.AddRef();
    *surface = &depthSurface_;
    return D3D_OK;
}

// A null render target keeps the current one, but a null depth surface unbinds depth.
HRESULT SoftDevice::SetRenderTarget(IDirect3DSurface8* renderTarget,
                                    IDirect3DSurface8* depthStencil) {
    Trace("SetRenderTarget", renderTarget == nullptr ? "null" : "ptr",
          depthStencil == nullptr ? "null" : "ptr");
    // This device draws only into its own back buffer.
    if (renderTarget != nullptr && renderTarget != &backBuffer_) {
        return D3DERR_INVALIDCALL;
    }
    if (depthStencil != nullptr && depthStencil != &depthSurface_) {
        return D3DERR_INVALIDCALL;
    }
    if (depthStencil == &depthSurface_ && !params_.EnableAutoDepthStencil) {
        return D3DERR_INVALIDCALL;
    }
    // Unbinding just turns the flag off and leaves depth_ as it is, so the old depths are there
    // again when the surface is bound later. While it is off, Clear refuses the depth and stencil
    // flags.
    depthBound_ = depthStencil != nullptr;
    return D3D_OK;
}

HRESULT SoftDevice::BeginScene() {
    Trace("BeginScene");
    if (inScene_) {
        return D3DERR_INVALIDCALL;
    }
    // A fault leaves the scene closed, so the program may call BeginScene again without an
    // EndScene.
    const HRESULT fault = host_->TakeFault(DeviceCall::kBeginScene);
    if (FAILED(fault)) {
        return fault;
    }
    inScene_ = true;
    return D3D_OK;
}

HRESULT SoftDevice::EndScene() {
    Trace("EndScene");
    if (!inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = false;
    return D3D_OK;
}

// Clears the whole target when count is 0, otherwise the given rectangles clipped to it. Invalid
// flags fail before anything is written.
HRESULT SoftDevice::Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags,
                          D3DCOLOR color, float z, std::uint32_t stencil) {
    Trace("Clear", count, flags, color, z, stencil);
    if ((count != 0 && rects == nullptr) ||
        (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0) {
        return D3DERR_INVALIDCALL;
    }
    if (((flags & D3DCLEAR_ZBUFFER) && !depthBound_) ||
        ((flags & D3DCLEAR_STENCIL) && (!depthBound_ || stencil_.empty()))) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT fault = host_->TakeFault(DeviceCall::kClear);
    if (FAILED(fault)) {
        return fault;
    }
    // A lost device accepts the clear and reports success without touching the buffers.
    if (loss_ != Loss::kNone) {
        return D3D_OK;
    }
    const int width = static_cast<int>(params_.BackBufferWidth);
    const int height = static_cast<int>(params_.BackBufferHeight);
    const D3DRECT whole{0, 0, width, height};
    const std::uint32_t rectCount = count == 0 ? 1 : count;
    // Alpha is forced to 0xFF to keep the target opaque: 0x00112233 is stored as 0xFF112233.
    const std::uint32_t colour = color | 0xFF000000u;
    const float depth = std::clamp(z, 0.0f, 1.0f);
    // What the buffers will hold everywhere after this clear, if it covers them whole.
    bool coversAll = count == 0;
    // One rectangle that covers the target is enough. Several that cover it just in combination
    // are not recognised, which costs a fill but loses nothing.
    for (std::uint32_t i = 0; i < count; ++i) {
        coversAll = coversAll || (rects[i].x1 <= 0 && rects[i].y1 <= 0 && rects[i].x2 >= width &&
                                  rects[i].y2 >= height);
    }
    // A full clear to the colour the buffer already holds everywhere is dropped by removing its
    // flag, which also leaves frameChanged_ alone. A partial clear makes the uniform colour
    // unknown. Any code that writes to colour_ must do the same, or the next clear to that colour
    // would be skipped and leave its pixels behind.
    if ((flags & D3DCLEAR_TARGET) && !(coversAll && uniformColour_ == colour)) {
        frameChanged_ = true;
        uniformColour_ = coversAll ? std::optional(colour) : std::nullopt;
    } else {
        flags &= ~D3DCLEAR_TARGET;
    }
    // Depth follows the same rule, but does not mark the frame as changed because depth is not
    // presented.
    if ((flags & D3DCLEAR_ZBUFFER) && !(coversAll && uniformDepth_ == depth)) {
        uniformDepth_ = coversAll ? std::optional(depth) : std::nullopt;
    } else {
        flags &= ~D3DCLEAR_ZBUFFER;
    }
    // With both other flags removed and no stencil asked for, flags is 0 and the loop does not
    // run. Stencil has no uniform value, so it is filled each time it is requested.
    for (std::uint32_t i = 0; flags != 0 && i < rectCount; ++i) {
        const D3DRECT r = count == 0 ? whole : rects[i];
        // Clamping both edges clips the rectangle: on a 640 wide target, -10 to 700 becomes 0 to
        // 640. One that lies wholly outside collapses to equal edges, and the loop condition skips
        // it, as it does an inverted one.
        const int x1 = std::clamp(r.x1, 0, width), x2 = std::clamp(r.x2, 0, width);
        const int y1 = std::clamp(r.y1, 0, height), y2 = std::clamp(r.y2, 0, height);
        for (int y = y1; x1 < x2 && y < y2; ++y) {
            // Rows are packed without padding, so on a 640 wide target row 2, column 5 is entry 2
            // x 640 + 5 = 1285.
            const std::size_t start = static_cast<std::size_t>(y) * width + x1;
            const std::size_t end = start + (x2 - x1);
            if (flags & D3DCLEAR_TARGET) {
                std::fill(colour_.begin() + start, colour_.begin() + end, colour);
            }
            if (flags & D3DCLEAR_ZBUFFER) {
                std::fill(depth_.begin() + start, depth_.begin() + end, depth);
            }
            if (flags & D3DCLEAR_STENCIL) {
                // Just the low 8 bits of the value are stored: 0x1FF becomes 0xFF.
                std::fill(stencil_.begin() + start, stencil_.begin() + end,
                          static_cast<std::uint8_t>(stencil));
            }
        }
    }
    return D3D_OK;
}

HRESULT SoftDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Trace("SetTransform", static_cast<std::uint32_t>(state), matrix);
    const int slot = TransformSlot(state);
    if (slot < 0 || matrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    transforms_[slot] = *matrix;
    return D3D_OK;
}

HRESULT SoftDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    const int slot = TransformSlot(state);
    if (slot < 0 || matrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *matrix = transforms_[slot];
    return D3D_OK;
}

// The number is checked against the array's size, but the value is stored as given, so code that
// reads a state must cope with values Direct3D does not define.
HRESULT SoftDevice::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
    Trace("SetRenderState", static_cast<std::uint32_t>(state), value);
    if (state >= kRenderStateCount) {
        return D3DERR_INVALIDCALL;
    }
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT SoftDevice::GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) {
    if (state >= kRenderStateCount || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT SoftDevice::SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t value) {
    Trace("SetTextureStageState", stage, static_cast<std::uint32_t>(type), value);
    // Both indices are bounded before the two-level array is written; as with render states, the
    // value itself is not checked.
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) {
        return D3DERR_INVALIDCALL;
    }
    stageStates_[stage][type] = value;
    return D3D_OK;
}

HRESULT SoftDevice::GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t* value) {
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *value = stageStates_[stage][type];
    return D3D_OK;
}

// Null unbinds the stage. The cast gives null for a texture of another implementation, and such a
// texture is refused because the device could not read it.
HRESULT SoftDevice::SetTexture(std::uint32_t stage, IDirect3DTexture8* texture) {
    auto* soft = dynamic_cast<SoftTexture*>(texture);
    Trace("SetTexture", stage, soft != nullptr ? soft->Serial() : 0u);
    if (stage >= kTextureStageCount || (texture != nullptr && soft == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    // The new reference is taken before the old one is released. When the same texture is set
    // again, the reverse order could destroy it in between.
    if (soft != nullptr) {
        soft->AddRef();
    }
    if (textures_[stage] != nullptr) {
        textures_[stage]->Release();
    }
    textures_[stage] = soft;
    return D3D_OK;
}

HRESULT SoftDevice::SetMaterial(const D3DMATERIAL8* material) {
    Trace("SetMaterial");
    if (material == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    material_ = *material;
    return D3D_OK;
}

HRESULT SoftDevice::GetMaterial(D3DMATERIAL8* material) {
    if (material == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *material = material_;
    return D3D_OK;
}

// Defines or replaces a light without enabling it. Lights are kept by index in a map, so indices
// need not be consecutive.
HRESULT SoftDevice::SetLight(std::uint32_t index, const D3DLIGHT8* light) {
    Trace("SetLight", index);
    if (light == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    lights_[index] = *light;
    return D3D_OK;
}

HRESULT SoftDevice::GetLight(std::uint32_t index, D3DLIGHT8* light) {
    const auto found = lights_.find(index);
    if (light == nullptr || found == lights_.end()) {
        return D3DERR_INVALIDCALL;
    }
    *light = found->second;
    return D3D_OK;
}

// Turning a light off keeps its settings, and turning off one that was not on succeeds.
HRESULT SoftDevice::LightEnable(std::uint32_t index, std::int32_t enable) {
    Trace("LightEnable", index, enable);
    if (enable) {
        // The limit counts distinct enabled lights. With a limit of 8 and 8 on, a ninth index
        // fails, but enabling one of the 8 again succeeds.
        if (enabledLights_.count(index) == 0 && enabledLights_.size() >= caps_.MaxActiveLights) {
            return D3DERR_INVALIDCALL;
        }
        // A light enabled before it was set is the default white directional light.
        if (lights_.count(index) == 0) {
            D3DLIGHT8 light;
            light.Diffuse = {1, 1, 1, 0};
            light.Direction = {0, 0, 1};
            lights_[index] = light;
        }
        enabledLights_.insert(index);
    } else {
        enabledLights_.erase(index);
    }
    return D3D_OK;
}

// The output pointer is set to null before the remaining checks, so a caller sees null after any
// later failure. On success the caller owns the new texture's reference.
HRESULT SoftDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) {
    Trace("CreateTexture", width, height, levels, usage, static_cast<std::uint32_t>(format),
          static_cast<std::uint32_t>(pool));
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Level counts 0 and 1 are both accepted and make the same texture, since the count is not
    // passed on. Render targets must be in the default pool, and depth textures are refused.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight || levels > 1 || pool > D3DPOOL_SYSTEMMEM ||
        (renderTarget && pool != D3DPOOL_DEFAULT) || (usage & D3DUSAGE_DEPTHSTENCIL) != 0) {
        return D3DERR_INVALIDCALL;
    }
    // A format must be one the software can read as colour and also one the host allows on this
    // device.
    if (!IsTextureColourFormat(format) || !host_->TextureFormatUsable(format)) {
        return D3DERR_INVALIDCALL;
    }
    // Faults are asked for after the arguments pass, so an invalid call gets its own error and not
    // the host's.
    const HRESULT fault = host_->TakeFault(DeviceCall::kCreateTexture);
    if (FAILED(fault)) {
        return fault;
    }
    auto* created = new (std::nothrow) SoftTexture(ledger_, width, height, usage, format, pool);
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT SoftDevice::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DIndexBuffer8** buffer) {
    Trace("CreateIndexBuffer", length, usage, static_cast<std::uint32_t>(format),
          static_cast<std::uint32_t>(pool));
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    // A size of 0 marks a format that is not an index format. The buffer must have room for at
    // least one index: 2 bytes for 16-bit indices, 4 for 32-bit.
    const std::uint32_t indexBytes = format == D3DFMT_INDEX16   ? 2
                                     : format == D3DFMT_INDEX32 ? 4
                                                                : 0;
    if (indexBytes == 0 || length < indexBytes || pool > D3DPOOL_SYSTEMMEM) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT fault = host_->TakeFault(DeviceCall::kCreateIndexBuffer);
    if (FAILED(fault)) {
        return fault;
    }
    auto* created = new (std::nothrow) SoftIndexBuffer(ledger_, length, usage, format, pool);
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    *buffer = created;
    return D3D_OK;
}

// The vertex format code is passed on unchecked; just an empty length or an unknown pool is
// refused.
HRESULT SoftDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       D3DPOOL pool, IDirect3DVertexBuffer8** buffer) {
    Trace("CreateVertexBuffer", length, usage, fvf, static_cast<std::uint32_t>(pool));
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    if (length == 0 || pool > D3DPOOL_SYSTEMMEM) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT fault = host_->TakeFault(DeviceCall::kCreateVertexBuffer);
    if (FAILED(fault)) {
        return fault;
    }
    auto* created = new (std::nothrow) SoftVertexBuffer(ledger_, length, usage, fvf, pool);
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    *buffer = created;
    return D3D_OK;
}

// The shader is built in a local and stored after parsing, decoding and the fault check have all
// passed, so a failure uses up no handle and leaves handle unwritten. Without a function the
// shader is a declaration alone and hasProgram is not set.
HRESULT SoftDevice::CreateVertexShader(const std::uint32_t* declaration,
                                       const std::uint32_t* function, std::uint32_t* handle,
                                       std::uint32_t usage) {
    Trace("CreateVertexShader", usage);
    if (declaration == nullptr || handle == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    SoftShader shader;
    if (!shader.declaration.Parse(declaration, caps_.MaxVertexShaderConst)) {
        return D3DERR_INVALIDCALL;
    }
    if (function != nullptr) {
        if (!shader.program.Decode(function, caps_.MaxVertexShaderConst)) {
            return D3DERR_INVALIDCALL;
        }
        shader.hasProgram = true;
    }
    const HRESULT fault = host_->TakeFault(DeviceCall::kCreateVertexShader);
    if (FAILED(fault)) {
        return fault;
    }
    // Odd handles never collide with vertex format codes, whose lowest bit is reserved.
    const std::uint32_t created = nextShaderHandle_;
    // Steps of two keep the handles odd, which SetVertexShader relies on to tell them from vertex
    // format codes.
    nextShaderHandle_ += 2;
    shaders_[created] = std::move(shader);
    *handle = created;
    return D3D_OK;
}

// Vertex format codes are not in the map, so passing one here fails.
HRESULT SoftDevice::DeleteVertexShader(std::uint32_t handle) {
    Trace("DeleteVertexShader", handle);
    if (shaders_.erase(handle) == 0) {
        return D3DERR_INVALIDCALL;
    }
    // Deselecting the deleted shader keeps vertexShader_ from naming a handle that is no longer in
    // the map.
    if (vertexShader_ == handle) {
        vertexShader_ = 0;
    }
    return D3D_OK;
}

// An odd handle must name an existing shader; an even one is taken as a vertex format code and
// stored unchecked.
HRESULT SoftDevice::SetVertexShader(std::uint32_t handle) {
    Trace("SetVertexShader", handle);
    if ((handle & 1) != 0 && shaders_.count(handle) == 0) {
        return D3DERR_INVALIDCALL;
    }
    vertexShader_ = handle;
    // The declaration's constants are loaded whenever its shader is set.
    if ((handle & 1) != 0) {
        // These loads overwrite constants set earlier, so a program that wants its own values in
        // those registers must set them after this call. The lookup cannot fail, as the handle was
        // checked above.
        for (const VertexDeclaration::ConstantLoad& load :
             shaders_.at(handle).declaration.Constants()) {
            std::copy(load.values.begin(), load.values.end(),
                      shaderConstants_.begin() + load.first);
        }
    }
    return D3D_OK;
}

HRESULT SoftDevice::GetVertexShader(std::uint32_t* handle) {
    if (handle == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *handle = vertexShader_;
    return D3D_OK;
}

HRESULT SoftDevice::SetVertexShaderConstant(std::uint32_t firstRegister, const void* data,
                                            std::uint32_t count) {
    Trace("SetVertexShaderConstant", firstRegister, count);
    // The sum is made in 64 bits because 32 would wrap: register 0xFFFFFFFF with a count of 2
    // would come to 1 and pass.
    if (data == nullptr ||
        std::uint64_t{firstRegister} + count > std::uint64_t{shaderConstants_.size()}) {
        return D3DERR_INVALIDCALL;
    }
    // A register is four floats, 16 bytes, so 3 registers copy 48 bytes. The caller's data must be
    // at least that long.
    std::memcpy(shaderConstants_.data() + firstRegister, data, std::size_t{count} * 16);
    return D3D_OK;
}

HRESULT SoftDevice::GetVertexShaderConstant(std::uint32_t firstRegister, void* data,
                                            std::uint32_t count) {
    if (data == nullptr ||
        std::uint64_t{firstRegister} + count > std::uint64_t{shaderConstants_.size()}) {
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(data, shaderConstants_.data() + firstRegister, std::size_t{count} * 16);
    return D3D_OK;
}

// Binds a vertex buffer to a stream, or unbinds it when buffer is null. The stride is stored as
// given, without comparing it with a vertex format or the buffer's length.
HRESULT SoftDevice::SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8* buffer,
                                    std::uint32_t stride) {
    Trace("SetStreamSource", stream, stride);
    auto* soft = dynamic_cast<SoftVertexBuffer*>(buffer);
    // Two limits apply: what the caps report, and the fixed number of streams, whatever the caps
    // say.
    if (stream >= caps_.MaxStreams || stream >= kVertexStreams ||
        (buffer != nullptr && soft == nullptr)) {
        return D3DERR_INVALIDCALL;
    }
    // As in SetTexture, the reference is taken first so that binding the same buffer again,
    // perhaps with a new stride, cannot destroy it.
    if (soft != nullptr) {
        soft->AddRef();
    }
    Stream& bound = streams_[stream];
    if (bound.buffer != nullptr) {
        bound.buffer->Release();
    }
    bound = {soft, stride};
    return D3D_OK;
}

// The base vertex index is replaced together with the buffer, also when null unbinds it. A refused
// buffer leaves both as they were.
HRESULT SoftDevice::SetIndices(IDirect3DIndexBuffer8* buffer, std::uint32_t baseVertexIndex) {
    Trace("SetIndices", baseVertexIndex);
    auto* soft = dynamic_cast<SoftIndexBuffer*>(buffer);
    if (buffer != nullptr && soft == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (soft != nullptr) {
        soft->AddRef();
    }
    if (indices_ != nullptr) {
        indices_->Release();
    }
    indices_ = soft;
    baseVertexIndex_ = baseVertexIndex;
    return D3D_OK;
}

}  // namespace platform
