// The Direct3D-8-shaped device: the interface object, the device and its resources. Objects are
// reference counted as COM objects are: a creating call hands out one reference, AddRef adds
// one, Release drops one and deletes the object at zero. A texture's surface holds a reference
// to its texture; resources stay usable (locks, descriptions) after their device is gone.
//
// The device draws with Direct3D 8's rules in software: pixel centres at integer coordinates,
// the top-left fill rule, point sampling with wrap, texture stage 0, the unbound texture read as
// opaque white, alpha test, blending and the depth buffer, into a back buffer of 8 bits a
// channel whatever its format. It lights with directional lights only (diffuse and ambient, no
// specular), runs the vertex shader 1.1 programs that its interpreter knows (SoftVertexShader.h),
// samples every filter as POINT and every address mode as WRAP, ignores the stages above 0,
// draws triangles only, always fills solid, and clears the stencil but does not test it.
#pragma once

#include <cstdint>

#include "platform/graphics/D3D8Types.h"

namespace platform {

class IDirect3DDevice8;

class IUnknown8 {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown8() = default;
};

class IDirect3DSurface8 : public IUnknown8 {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // Depth and back-buffer surfaces cannot be locked (D3DERR_INVALIDCALL).
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DTexture8 : public IUnknown8 {
public:
    virtual std::uint32_t GetLevelCount() = 0;
    virtual HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) = 0;
    // The surface of a level; the caller releases it.
    virtual HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface8** surface) = 0;
    // Null rect: the whole level. The rectangle must be non-empty, not inverted and inside the
    // level, and the level must not be locked already; otherwise D3DERR_INVALIDCALL. Pixels are
    // little-endian in the format's byte layout, rows Pitch bytes apart (Pitch may exceed the
    // row). What is written reaches the sampler at UnlockRect.
    virtual HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                             std::uint32_t flags) = 0;
    // D3DERR_INVALIDCALL when the level is not locked.
    virtual HRESULT UnlockRect(std::uint32_t level) = 0;
};

class IDirect3DIndexBuffer8 : public IUnknown8 {
public:
    // offset 0 and size 0 lock the whole buffer; a range beyond the end or a second lock gives
    // D3DERR_INVALIDCALL.
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                         std::uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3DVertexBuffer8 : public IUnknown8 {
public:
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                         std::uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DDevice8 : public IUnknown8 {
public:
    // D3D_OK, D3DERR_DEVICELOST while the device is lost and cannot be reset yet,
    // D3DERR_DEVICENOTRESET once it can be reset.
    virtual HRESULT TestCooperativeLevel() = 0;
    // Unbinds every texture, then fails with D3DERR_INVALIDCALL while default-pool resources or
    // references to the back buffer or the depth surface are held, with D3DERR_DEVICELOST while
    // the device is lost. Render states, stage states, transforms, lights, streams and the
    // vertex shader return to their defaults.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    // Shows the back buffer; the rectangles, window override and region must be null.
    virtual HRESULT Present(const RECT* source, const RECT* dest, WindowHandle destWindow,
                            const void* dirtyRegion) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;

    virtual HRESULT GetRenderTarget(IDirect3DSurface8** surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) = 0;
    // Only the device's own back buffer and depth surface (or no depth surface) can be set.
    virtual HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                                    IDirect3DSurface8* depthStencil) = 0;

    virtual HRESULT BeginScene() = 0;  // D3DERR_INVALIDCALL inside a scene
    virtual HRESULT EndScene() = 0;    // D3DERR_INVALIDCALL outside a scene
    // count 0 with null rects clears the whole target; the stencil is kept but not drawn with.
    virtual HRESULT Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags,
                          D3DCOLOR color, float z, std::uint32_t stencil) = 0;

    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) = 0;
    virtual HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t value) = 0;
    virtual HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t* value) = 0;
    // The device holds a reference to a bound texture until it is unbound. Only stage 0 is
    // drawn with.
    virtual HRESULT SetTexture(std::uint32_t stage, IDirect3DTexture8* texture) = 0;
    // With D3DRS_LIGHTING on, untransformed vertices are lit in world space by the enabled
    // directional lights: emissive + ambient x (D3DRS_AMBIENT + each light's ambient) + diffuse x
    // each light's diffuse x max(0, N . -direction), the material colours taken from the vertex
    // colour where D3DRS_COLORVERTEX and the material sources say so. Point and spot lights are
    // stored but give no light.
    virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
    virtual HRESULT SetLight(std::uint32_t index, const D3DLIGHT8* light) = 0;
    virtual HRESULT GetLight(std::uint32_t index, D3DLIGHT8* light) = 0;
    virtual HRESULT LightEnable(std::uint32_t index, std::int32_t enable) = 0;

    // Sizes must be powers of two up to MaxTextureWidth and MaxTextureHeight (D3DXCreateTexture
    // rounds up); only the six colour formats of CheckDeviceFormat are accepted; levels 0 and 1
    // both give one level. Render targets must be in the default pool.
    virtual HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** texture) = 0;
    virtual HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DIndexBuffer8** buffer) = 0;
    virtual HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       D3DPOOL pool, IDirect3DVertexBuffer8** buffer) = 0;

    // Shaders are checked (a declaration of stream 0 that the device can load, ended by
    // D3DVSD_END; a function it can run, opened by a vertex shader version token and closed by
    // D3DVS_END within 65536 tokens) and kept; D3DERR_INVALIDCALL otherwise. A shader without a
    // function cannot be drawn with. Handles are odd, so they never equal a vertex format code.
    virtual HRESULT CreateVertexShader(const std::uint32_t* declaration,
                                       const std::uint32_t* function, std::uint32_t* handle,
                                       std::uint32_t usage) = 0;
    virtual HRESULT DeleteVertexShader(std::uint32_t handle) = 0;
    // A vertex format code or a shader handle.
    virtual HRESULT SetVertexShader(std::uint32_t handle) = 0;
    virtual HRESULT GetVertexShader(std::uint32_t* handle) = 0;
    // Registers 0 to MaxVertexShaderConst - 1, four floats each.
    virtual HRESULT SetVertexShaderConstant(std::uint32_t firstRegister, const void* data,
                                            std::uint32_t count) = 0;
    virtual HRESULT GetVertexShaderConstant(std::uint32_t firstRegister, void* data,
                                            std::uint32_t count) = 0;

    virtual HRESULT SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8* buffer,
                                    std::uint32_t stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, std::uint32_t baseVertexIndex) = 0;

    // Triangle lists, strips and fans in the current vertex format, which must hold
    // D3DFVF_XYZRHW or D3DFVF_XYZ (blend weights and specular are skipped; the normal is lit),
    // with a diffuse colour (white without one) and up to one set of 2D texture coordinates;
    // or through the current vertex shader from its declaration, the stride at least the
    // declared vertex. Indices are checked against the vertex range.
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                           std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                           const void* indexData, D3DFORMAT indexFormat,
                                           const void* vertexData, std::uint32_t vertexStride) = 0;
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                    const void* vertexData, std::uint32_t vertexStride) = 0;
    // From stream 0 and the index buffer of SetIndices.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                         std::uint32_t vertexCount, std::uint32_t startIndex,
                                         std::uint32_t primitiveCount) = 0;
};

class IDirect3D8 : public IUnknown8 {
public:
    virtual std::uint32_t GetAdapterCount() = 0;
    virtual HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
    // D3D_OK for a usable format, D3DERR_NOTAVAILABLE otherwise.
    virtual HRESULT CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type,
                                      D3DFORMAT adapterFormat, std::uint32_t usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
    // Present parameters are checked (one back buffer, no multisampling, a colour back-buffer
    // format, a depth format when EnableAutoDepthStencil) and completed: a windowed back buffer
    // of size 0 takes the window's client size, an unknown windowed format the desktop's.
    virtual HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, WindowHandle focusWindow,
                                 std::uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice8** device) = 0;
};

// The interface object of the installed graphics facility (platform::Current().graphics); null
// when none is installed, when the SDK version is not D3D_SDK_VERSION, or when the facility
// refuses. The caller releases it.
IDirect3D8* Direct3DCreate8(std::uint32_t sdkVersion);

}  // namespace platform
