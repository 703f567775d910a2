// The interface object and the device: creation and its failures, capabilities and formats,
// loss, reset and its conditions, scenes, clears, presents and the call trace.
#include <cstring>

#include "platform_graphics/DeviceFixture.h"

namespace graphics_test {
namespace {

TEST_F(DeviceTest, Direct3DCreate8NeedsTheFacilityAndTheSdkVersion) {
    // The version must match exactly, even while the facility is available.
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);
    graphics_->SetDirect3DAvailable(false);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    Platform bundle = Current();
    bundle.graphics = nullptr;
    Install(bundle);
    // Direct3D is made available again so that the missing facility is the only reason left for
    // the null result. TearDown restores the bundle afterwards.
    graphics_->SetDirect3DAvailable(true);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
}

TEST_F(DeviceTest, AdapterModeAndCapsFollowTheFacility) {
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d_->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // The format is changed on a live interface object: the mode is looked up at each query, not
    // remembered from creation. The vertex shader version below behaves in the same way.
    graphics_->SetDesktopFormat(D3DFMT_R8G8B8);
    d3d_->GetAdapterDisplayMode(0, &mode);
    EXPECT_EQ(mode.Format, D3DFMT_R8G8B8);

    D3DCAPS8 caps;
    ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // The high half 0xFFFE marks a vertex shader version and the low half 0x0101 is version 1.1;
    // 0x0100 below is 1.0.
    EXPECT_EQ(caps.VertexShaderVersion, 0xFFFE0101u);
    EXPECT_EQ(caps.MaxTextureWidth, 4096u);
    EXPECT_NE(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
    graphics_->SetVertexShaderVersion(0xFFFE0100u);
    d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    EXPECT_EQ(caps.VertexShaderVersion, 0xFFFE0100u);
}

TEST_F(DeviceTest, CheckDeviceFormatTakesTheSixColourFormats) {
    struct Case {
        D3DFORMAT format;
        HRESULT expected;
    };
    // The rejected formats include a colour format with four bits per channel, a compressed one
    // and a depth format, so neither being a colour format nor being known is enough.
    const Case cases[] = {{D3DFMT_R8G8B8, D3D_OK},
                          {D3DFMT_A8R8G8B8, D3D_OK},
                          {D3DFMT_X8R8G8B8, D3D_OK},
                          {D3DFMT_R5G6B5, D3D_OK},
                          {D3DFMT_X1R5G5B5, D3D_OK},
                          {D3DFMT_A1R5G5B5, D3D_OK},
                          {D3DFMT_A4R4G4B4, D3DERR_NOTAVAILABLE},
                          {D3DFMT_DXT1, D3DERR_NOTAVAILABLE},
                          {D3DFMT_D16, D3DERR_NOTAVAILABLE}};
    for (const Case& c : cases) {
        EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE,
                                          c.format),
                  c.expected)
            << c.format;
    }
    // Making a format unusable has two effects: the format check denies it, and CreateTexture
    // refuses it with a different error, leaving no texture behind.
    graphics_->SetTextureFormatUsable(D3DFMT_A8R8G8B8, false);
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE,
                                      D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);
    CreateDevice();
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(DeviceTest, CreateDeviceChecksAndCompletesPresentParameters) {
    // Each case changes otherwise valid windowed parameters in one respect. The changes are
    // lambdas without captures, so they convert to the plain function pointer in this struct.
    struct Case {
        const char* name;
        void (*change)(D3DPRESENT_PARAMETERS&);
        HRESULT expected;
    };
    const Case cases[] = {
        {"windowed back buffer in another format than the desktop",
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_R5G6B5; }, D3DERR_INVALIDCALL},
        {"two back buffers", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 2; },
         D3DERR_INVALIDCALL},
        {"multisampling",
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(2); },
         D3DERR_INVALIDCALL},
        {"colour format as depth format",
         [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_R5G6B5; },
         D3DERR_INVALIDCALL},
        {"windowed with an interval",
         [](D3DPRESENT_PARAMETERS& p) { p.FullScreen_PresentationInterval = 1; },
         D3DERR_INVALIDCALL},
        {"full screen in R5G6B5",
         [](D3DPRESENT_PARAMETERS& p) {
             // Full screen is not tied to the desktop format, so the R5G6B5 that fails in a window
             // is accepted here.
             p.Windowed = 0;
             p.BackBufferFormat = D3DFMT_R5G6B5;
         },
         D3D_OK},
        {"full screen without a size",
         [](D3DPRESENT_PARAMETERS& p) {
             // There is no window to take a size from, so a width of 0 cannot be completed.
             p.Windowed = 0;
             p.BackBufferWidth = 0;
         },
         D3DERR_INVALIDCALL},
        {"windowed, unknown format",
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_UNKNOWN; }, D3D_OK},
    };
    for (const Case& c : cases) {
        // The parameters are built anew for each case, because CreateDevice writes into them and a
        // change must not carry over.
        D3DPRESENT_PARAMETERS params = WindowedParameters();
        c.change(params);
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
                  c.expected)
            << c.name;
        // A device is returned exactly when the call succeeds.
        EXPECT_EQ(device != nullptr, c.expected == D3D_OK) << c.name;
        if (device != nullptr) {
            // Creation fills in what was left open: the count ends up as 1, and D3DFMT_UNKNOWN is
            // replaced by a real format.
            EXPECT_EQ(params.BackBufferCount, 1u);
            EXPECT_NE(params.BackBufferFormat, D3DFMT_UNKNOWN);
            EXPECT_EQ(device->Release(), 0u);
        }
    }
    // The failed creations must not leave a half-built device behind either.
    EXPECT_EQ(graphics_->LiveDeviceCount(), 0);
}

TEST_F(DeviceTest, CreateDeviceFailsOnRequestPerDeviceType) {
    // The failure is tied to the HAL type alone, so the same parameters still work with the
    // reference device. This lets a fallback from one type to the other be exercised.
    graphics_->FailCalls(DeviceCall::kCreateDeviceHal, D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS params = WindowedParameters();
    IDirect3DDevice8* device = nullptr;
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow, 0x44, &params, &device),
              D3DERR_NOTAVAILABLE);
    // The flags 0x44 join multithreading (0x04) with hardware vertex processing (0x40). With
    // multithreading alone, as below, no processing kind is named and the call is invalid.
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, kNoWindow, 0x44, &params, &device), D3D_OK);
    EXPECT_EQ(graphics_->DeviceType(), D3DDEVTYPE_REF);
    EXPECT_EQ(graphics_->BehaviorFlags(), 0x44u);
    EXPECT_EQ(device->Release(), 0u);
    // One vertex processing kind exactly.
    EXPECT_EQ(
        d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow, D3DCREATE_MULTITHREADED, &params, &device),
        D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, NewDeviceHasDirect3DDefaultStates) {
    CreateDevice();
    struct Case {
        D3DRENDERSTATETYPE state;
        std::uint32_t value;
    };
    // D3DRS_ZENABLE starts as true because this device has an automatic depth buffer; without one
    // it starts as false.
    const Case cases[] = {{D3DRS_ZENABLE, D3DZB_TRUE},
                          {D3DRS_ZWRITEENABLE, 1},
                          {D3DRS_CULLMODE, D3DCULL_CCW},
                          {D3DRS_ALPHABLENDENABLE, 0},
                          {D3DRS_SRCBLEND, D3DBLEND_ONE},
                          {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                          {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
                          {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                          {D3DRS_LIGHTING, 1},
                          {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}};
    for (const Case& c : cases) {
        // The odd start value makes a call that succeeds without writing anything fail the
        // comparison.
        std::uint32_t value = 0xDEAD;
        ASSERT_EQ(device_->GetRenderState(c.state, &value), D3D_OK);
        EXPECT_EQ(value, c.value) << c.state;
    }
    std::uint32_t op = 0;
    // Just the first texture stage is active at the start. Stage 1 is disabled, which ends the
    // chain there.
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, D3DTOP_MODULATE);
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, D3DTOP_DISABLE);
    // Both numbers lie one past the accepted range: render states stop at 255 and texture stages
    // at 7.
    EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, LostDeviceReportsLostThenNotResetUntilAResetSucceeds) {
    CreateDevice();
    // The 2 is the number of TestCooperativeLevel calls that still report the device as lost.
    // Reset and Present fail in the meantime but do not use up the count: the second poll after
    // them still says lost, and the third says not reset.
    graphics_->LoseDevice(2);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS params = WindowedParameters();
    EXPECT_EQ(device_->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Present(nullptr, nullptr, kNoWindow, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Polling alone does not leave this state, however often it is repeated; a successful Reset
    // does.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device_->Reset(&params), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, kNoWindow, nullptr), D3D_OK);
}

TEST_F(DeviceTest, ResetNeedsDefaultPoolResourcesAndSurfaceReferencesReleased) {
    CreateDevice();
    D3DPRESENT_PARAMETERS params = WindowedParameters();
    // Three different things are held here, each of which blocks a reset by itself: a default-pool
    // texture, a default-pool index buffer and a reference to the back buffer. They are released
    // one at a time, with a Reset tried after each.
    IDirect3DTexture8* defaultTexture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &defaultTexture),
              D3D_OK);
    IDirect3DIndexBuffer8* defaultIndices = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &defaultIndices),
              D3D_OK);
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&backBuffer), D3D_OK);

    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    // A refused Reset is not harmless: the device worked before it, and now counts as not reset
    // until a later Reset succeeds.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    defaultTexture->Release();
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    defaultIndices->Release();
    EXPECT_EQ(device_->Reset(&params), D3DERR_INVALIDCALL);
    // Even a reference that was merely fetched with GetRenderTarget has to be given back, since
    // the reset replaces the back buffer.
    backBuffer->Release();
    EXPECT_EQ(device_->Reset(&params), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

TEST_F(DeviceTest, ResetRestoresDefaultStatesAndKeepsManagedTextures) {
    CreateDevice();
    IDirect3DTexture8* managed = MakeTexture(2, 2, {1, 2, 3, 4});
    // A texture, a render state and a transform are set to values other than the defaults, to see
    // which of them survive the reset.
    device_->SetTexture(0, managed);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATRIX projection;
    projection.m[0][0] = 5;
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    D3DPRESENT_PARAMETERS params = WindowedParameters();
    ASSERT_EQ(device_->Reset(&params), D3D_OK);

    std::uint32_t cull = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, D3DCULL_CCW);
    D3DMATRIX stored;
    device_->GetTransform(D3DTS_PROJECTION, &stored);
    // The projection is the identity again, so this element is 1 and not the 5 set before.
    EXPECT_EQ(stored.m[0][0], 1.0f);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Index 1 is the second texel of the first row, written as 2 by MakeTexture: managed contents
    // come through a reset unchanged.
    EXPECT_EQ(static_cast<std::uint32_t*>(locked.pBits)[1], 2u);
    managed->UnlockRect(0);
    // The reset unbound the texture: this is the last reference.
    EXPECT_EQ(managed->Release(), 0u);
}

TEST_F(DeviceTest, ResetFailsOnRequestAndTheNextOneSucceeds) {
    CreateDevice();
    // The last argument limits the forced failure to one call, so the same Reset goes through the
    // second time.
    graphics_->FailCalls(DeviceCall::kReset, D3DERR_INVALIDCALL, 1);
    D3DPRESENT_PARAMETERS fullScreen = WindowedParameters();
    fullScreen.Windowed = 0;
    fullScreen.BackBufferFormat = D3DFMT_R5G6B5;
    EXPECT_EQ(device_->Reset(&fullScreen), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A failed Reset keeps the previous parameters in force; the full-screen ones are taken over
    // only on success.
    EXPECT_EQ(graphics_->PresentParameters().Windowed, 1);
    EXPECT_EQ(device_->Reset(&fullScreen), D3D_OK);
    EXPECT_EQ(graphics_->PresentParameters().Windowed, 0);
    EXPECT_EQ(graphics_->PresentParameters().BackBufferFormat, D3DFMT_R5G6B5);
    // Going back to a window needs a fresh set of parameters, because a windowed back buffer may
    // not keep a format that differs from the desktop's.
    D3DPRESENT_PARAMETERS windowed = WindowedParameters();
    EXPECT_EQ(device_->Reset(&windowed), D3D_OK);
    EXPECT_EQ(graphics_->PresentParameters().Windowed, 1);
}

TEST_F(DeviceTest, ScenesClearsAndPresents) {
    CreateDevice(WindowedParameters(D3DFMT_D16));
    // Scenes must be paired: ending one that was not begun and beginning a second inside the first
    // are both refused.
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    // The flags are bits: 1 for the target, 2 for depth and 4 for stencil. 7 asks for all three,
    // and the 3 on the next line leaves out the stencil.
    EXPECT_EQ(device_->Clear(0, nullptr, 7, 0, 1, 0), D3DERR_INVALIDCALL);  // no stencil in D16
    EXPECT_EQ(device_->Clear(0, nullptr, 3, 0x00123456u, 1, 0), D3D_OK);
    // The rectangle reaches beyond the 640 x 480 target and is clipped to it, which leaves columns
    // 630 to 639 and rows 470 to 479.
    const D3DRECT corner{630, 470, 700, 700};
    EXPECT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000u, 1, 0), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, kNoWindow, nullptr), D3D_OK);
    EXPECT_EQ(graphics_->PresentCount(), 1);
    ASSERT_EQ(graphics_->FrameWidth(), 640);
    ASSERT_EQ(graphics_->FrameHeight(), 480);
    const std::vector<std::uint32_t>& frame = graphics_->LastFrame();
    EXPECT_EQ(frame[0], 0xFF123456u);  // the target has no alpha: it reads opaque
    // Column 629 lies just left of the rectangle in its first row and keeps the first colour.
    // Column 630 is the first one inside, so the left and top edges are inclusive.
    EXPECT_EQ(frame[629 + 470 * 640], 0xFF123456u);
    EXPECT_EQ(frame[630 + 470 * 640], 0xFFFF0000u);
    EXPECT_EQ(frame.back(), 0xFFFF0000u);

    // The scene above was closed, so this refusal comes from the forced failure and not from
    // nesting. The chosen error code is passed through as it is, as the next case shows with
    // E_OUTOFMEMORY.
    graphics_->FailCalls(DeviceCall::kBeginScene, D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    graphics_->FailCalls(DeviceCall::kClear, E_OUTOFMEMORY);
    EXPECT_EQ(device_->Clear(0, nullptr, 1, 0, 1, 0), E_OUTOFMEMORY);
}

TEST_F(DeviceTest, DeviceWithoutDepthBufferRefusesDepthClears) {
    D3DPRESENT_PARAMETERS params = WindowedParameters();
    params.EnableAutoDepthStencil = 0;
    CreateDevice(params);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_INVALIDCALL);
    // The made-up address is never dereferenced. It is there to prove that the failing call writes
    // null into the pointer instead of leaving it alone.
    IDirect3DSurface8* depth = reinterpret_cast<IDirect3DSurface8*>(1);
    EXPECT_EQ(device_->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
    EXPECT_EQ(depth, nullptr);
    // Without a depth buffer the default depth test is off, in contrast to the ordinary device.
    std::uint32_t z = 1;
    device_->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, D3DZB_FALSE);
}

TEST_F(DeviceTest, StencilFormatsClearStencil) {
    CreateDevice(WindowedParameters(D3DFMT_D24S8));
    // The same flags of 7 that D16 refuses are accepted, since D24S8 has stencil bits.
    EXPECT_EQ(device_->Clear(0, nullptr, 7, 0, 1, 0), D3D_OK);
}

TEST_F(DeviceTest, DefaultSurfacesCanBeFetchedAndSetBack) {
    CreateDevice();
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* depth = nullptr;
    // Both getters hand out a reference the test must release, or the device would not reach a
    // count of 0 in TearDown.
    ASSERT_EQ(device_->GetRenderTarget(&target), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_EQ(desc.Height, 480u);
    depth->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_D16);
    // The device accepts its own pair of surfaces back, as code that restores the target does. A
    // surface that belongs to a texture is refused as a target, even with the right depth surface.
    EXPECT_EQ(device_->SetRenderTarget(target, depth), D3D_OK);
    IDirect3DTexture8* texture = MakeTexture(2, 2, {0, 0, 0, 0});
    IDirect3DSurface8* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    EXPECT_EQ(device_->SetRenderTarget(level, depth), D3DERR_INVALIDCALL);
    // The level is released before its texture so that the texture's own release can be the last
    // one and return 0.
    level->Release();
    EXPECT_EQ(texture->Release(), 0u);
    depth->Release();
    target->Release();
}

TEST_F(DeviceTest, TraceRecordsCallsWithTheirArguments) {
    CreateDevice();
    // The texture is made before tracing starts, so its creation and locking do not appear in the
    // list.
    IDirect3DTexture8* texture = MakeTexture(2, 2, {0, 0, 0, 0});
    graphics_->SetTracing(true);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTexture(0, texture);
    device_->SetTexture(0, nullptr);
    device_->BeginScene();
    device_->Clear(0, nullptr, 3, 0xFF000000u, 1.0f, 0);
    DrawQuad(Quad(0, 0, 1, 1, 0xFFFFFFFFu));
    device_->EndScene();
    graphics_->SetTracing(false);
    // This call comes after tracing was switched off and is missing from the expected list.
    // Switching off keeps what was recorded; ClearTrace empties it.
    device_->Present(nullptr, nullptr, kNoWindow, nullptr);
    // Arguments are recorded as decimal numbers: 4278190080 is the colour 0xFF000000, 324 is the
    // vertex format and 28 the vertex size used by DrawQuad. A null rectangle list or texture
    // shows as 0.
    EXPECT_EQ(graphics_->Trace(),
              (std::vector<std::string>{"SetRenderState 27 1", "SetTextureStageState 0 1 4",
                                        "SetTexture 0 1", "SetTexture 0 0", "BeginScene",
                                        "Clear 0 3 4278190080 1 0", "SetVertexShader 324",
                                        "DrawIndexedPrimitiveUP 4 0 4 2 101 28", "EndScene"}));
    graphics_->ClearTrace();
    EXPECT_TRUE(graphics_->Trace().empty());
    // The texture was unbound above, so the device holds no reference and this release is the
    // last.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(DeviceTest, BoundTextureLivesUntilUnboundAndResourcesOutliveTheDevice) {
    CreateDevice();
    IDirect3DTexture8* texture = MakeTexture(2, 2, {5, 6, 7, 8});
    device_->SetTexture(0, texture);
    // Binding added a reference: the count goes from 2 to 1, and the texture stays alive for the
    // device.
    EXPECT_EQ(texture->Release(), 1u);  // the device still holds it
    IDirect3DTexture8* kept = MakeTexture(1, 1, {9});
    EXPECT_EQ(device_->Release(), 0u);  // frees the bound texture as well
    // TearDown would otherwise release the destroyed device a second time.
    device_ = nullptr;
    D3DLOCKED_RECT locked;
    // The managed texture can still be locked and read after its device is gone, and its count
    // reaches 0 independently of it.
    ASSERT_EQ(kept->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.pBits), 9u);
    kept->UnlockRect(0);
    EXPECT_EQ(kept->Release(), 0u);
}

TEST_F(DeviceTest, VertexShadersAreCheckedAndKept) {
    CreateDevice();
    // The declaration selects stream 0 and puts three floats into register v0, so a vertex takes
    // 12 bytes. The stride checks below rest on that number.
    const std::uint32_t declaration[] = {0x20000000u, 0x40020000u, D3DVSD_END};
    // mov oPos, v0
    const std::uint32_t function[] = {0xFFFE0101u, 0x00000001u, 0xC00F0000u, 0x90E40000u,
                                      D3DVS_END};
    // The first token of a function has to be a shader version, and this one is not.
    const std::uint32_t notShader[] = {0x12345678u, D3DVS_END};
    std::uint32_t first = 0, second = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, function, &first, 0), D3D_OK);
    ASSERT_EQ(device_->CreateVertexShader(declaration, function, &second, 0x10), D3D_OK);
    // Handles are odd, which tells them apart from vertex format codes such as 324, as
    // SetVertexShader takes both. Creating the same shader twice gives two handles.
    EXPECT_EQ(first & 1, 1u);
    EXPECT_NE(first, second);
    std::uint32_t unused = 0;
    EXPECT_EQ(device_->CreateVertexShader(declaration, notShader, &unused, 0), D3DERR_INVALIDCALL);
    graphics_->FailCalls(DeviceCall::kCreateVertexShader, E_OUTOFMEMORY);
    EXPECT_EQ(device_->CreateVertexShader(declaration, function, &unused, 0), E_OUTOFMEMORY);

    const float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // There are 96 constant registers of four floats each. Two registers from 94 end at 95 and
    // fit; two from 95 would need register 96.
    EXPECT_EQ(device_->SetVertexShaderConstant(94, constants, 2), D3D_OK);
    EXPECT_EQ(device_->SetVertexShaderConstant(95, constants, 2), D3DERR_INVALIDCALL);

    // A declaration without a function is not drawn with; a stride below the declared vertex
    // is refused.
    std::uint32_t declarationOnly = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, nullptr, &declarationOnly, 0), D3D_OK);
    device_->BeginScene();
    const std::uint16_t indices[3] = {0, 1, 2};
    const float vertices[3 * 7] = {};
    // Selecting a shader without a function succeeds; it is the draw that is turned down.
    ASSERT_EQ(device_->SetVertexShader(declarationOnly), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16,
                                              vertices, 28),
              D3DERR_NOTAVAILABLE);
    ASSERT_EQ(device_->SetVertexShader(first), D3D_OK);
    // A stride of 8 cannot hold the 12 bytes of the declared vertex. Exactly 12 is enough, as the
    // next draw shows.
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16,
                                              vertices, 8),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16,
                                              vertices, 12),
              D3D_OK);
    device_->EndScene();
    // The shader is deleted while it is still the selected one. Its handle is dead from then on,
    // both for a second deletion and for selection.
    EXPECT_EQ(device_->DeleteVertexShader(first), D3D_OK);
    EXPECT_EQ(device_->DeleteVertexShader(first), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetVertexShader(first), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, IndexBuffersLockValidRangesOnce) {
    CreateDevice();
    IDirect3DIndexBuffer8* buffer = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer), D3D_OK);
    std::uint8_t* data = nullptr;
    // The range is checked against the 12 bytes of the buffer: 8 + 8 ends at 16, and an offset of
    // 13 already lies beyond the end.
    EXPECT_EQ(buffer->Lock(8, 8, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(13, 0, &data, 0), D3DERR_INVALIDCALL);
    // Offset 0 with size 0 locks the whole buffer, which is why all 12 bytes may be written below.
    // A second lock is refused until Unlock, and an Unlock without a lock fails as well.
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    std::memset(data, 0xAB, 12);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    graphics_->FailCalls(DeviceCall::kLockIndexBuffer, D3DERR_INVALIDCALL);
    // The buffer is unlocked at this point, so the refusal stems from the forced failure.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
    D3DINDEXBUFFER_DESC desc;
    buffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 12u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(buffer->Release(), 0u);
    // A colour format is not an index format, so no buffer is created. The variable can be reused
    // because the old buffer was released just before.
    EXPECT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &buffer),
              D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace graphics_test
