// The software device: state, back buffer, depth buffer and drawing, over a host that presents
// the frames. One per CreateDevice.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/D3D8.h"
#include "platform/graphics/DeviceHost.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/SoftResources.h"
#include "platform/graphics/SoftVertexPipeline.h"
#include "platform/graphics/TraceFormat.h"

namespace platform {

// Implements a Direct3D 8 device in memory: colour, depth and stencil are plain vectors, and
// setters keep state that later draws read. A draw is checked, its vertex pointers and corner
// indices are gathered in a Mesh, and DrawMesh takes that together with the current state.
// Presenting works from the colour buffer and skips converting a frame that has not changed. The
// device owns its two surfaces by value while each surface refers back to the device, hence this
// forward declaration.
class SoftDevice;

// The back buffer or the depth surface; references to it count on the device.
class ImplicitSurface final : public IDirect3DSurface8 {
public:
    // Only stores the reference. It runs while the device is still being constructed, so it must
    // not call into the device.
    ImplicitSurface(SoftDevice& device, bool depth) : device_(device), depth_(depth) {}
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    // Fails without filling in the rectangle. A pixel pointer handed out here would allow writes
    // that bypass frameChanged_ and the uniform colour and depth values.
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, std::uint32_t) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }
    int Held() const { return held_; }

private:
    SoftDevice& device_;
    bool depth_;
    // Starts at zero, not one: the device makes the surface for itself, before any caller holds
    // it.
    int held_ = 0;
};

// Checks and completes present parameters for the window against the desktop.
HRESULT CompletePresentParameters(D3DPRESENT_PARAMETERS& params, WindowHandle window,
                                  const D3DDISPLAYMODE& desktop);

// Must stay at one address for life, because both surfaces keep a reference to it; the unique_ptr
// member also rules out copying.
class SoftDevice final : public RefCounted<IDirect3DDevice8> {
public:
    SoftDevice(std::shared_ptr<DeviceHost> host, IDirect3D8* owner, D3DDEVTYPE type,
               WindowHandle focusWindow, std::uint32_t behaviorFlags,
               const D3DPRESENT_PARAMETERS& params, std::unique_ptr<Presenter> presenter,
               const D3DCAPS8& caps);
    ~SoftDevice() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, WindowHandle destWindow,
                    const void* dirtyRegion) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override;
    HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                            IDirect3DSurface8* depthStencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(std::uint32_t count, const D3DRECT* rects, std::uint32_t flags, D3DCOLOR color,
                  float z, std::uint32_t stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) override;
    HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 std::uint32_t value) override;
    HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 std::uint32_t* value) override;
    HRESULT SetTexture(std::uint32_t stage, IDirect3DTexture8* texture) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(std::uint32_t index, const D3DLIGHT8* light) override;
    HRESULT GetLight(std::uint32_t index, D3DLIGHT8* light) override;
    HRESULT LightEnable(std::uint32_t index, std::int32_t enable) override;
    HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                          std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DIndexBuffer8** buffer) override;
    HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                               D3DPOOL pool, IDirect3DVertexBuffer8** buffer) override;
    // In Direct3D 8 the declaration is a token list closed by an end token, so no length is
    // passed. A null function asks for fixed-function processing with that declaration.
    HRESULT CreateVertexShader(const std::uint32_t* declaration, const std::uint32_t* function,
                               std::uint32_t* handle, std::uint32_t usage) override;
    HRESULT DeleteVertexShader(std::uint32_t handle) override;
    HRESULT SetVertexShader(std::uint32_t handle) override;
    HRESULT GetVertexShader(std::uint32_t* handle) override;
    // Direct3D 8 counts registers of four floats here, not bytes: a count of 4 covers 64 bytes of
    // data.
    HRESULT SetVertexShaderConstant(std::uint32_t firstRegister, const void* data,
                                    std::uint32_t count) override;
    HRESULT GetVertexShaderConstant(std::uint32_t firstRegister, void* data,
                                    std::uint32_t count) override;
    HRESULT SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer8* buffer,
                            std::uint32_t stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, std::uint32_t baseVertexIndex) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                   std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                   const void* indexData, D3DFORMAT indexFormat,
                                   const void* vertexData, std::uint32_t vertexStride) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                            const void* vertexData, std::uint32_t vertexStride) override;
    // startIndex counts indices, not bytes: 6 with 16-bit indices begins at byte 12 of the bound
    // index buffer.
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                 std::uint32_t vertexCount, std::uint32_t startIndex,
                                 std::uint32_t primitiveCount) override;

    // For the headless host.
    void Lose(int lostPolls);
    // Refers to the live buffer, not a copy, so later drawing changes what the caller sees.
    const std::vector<std::uint32_t>& BackBuffer() const { return colour_; }
    const D3DPRESENT_PARAMETERS& Parameters() const { return params_; }

private:
    // Follows the Direct3D 8 loss cycle: usable, lost and not yet resettable, then waiting for
    // Reset.
    enum class Loss { kNone, kLost, kNotReset };

    // Triangles to draw: the vertex bytes of each stream read and their strides, how many
    // vertices they hold, and the index of each corner in order (three per triangle).
    struct Mesh {
        // Borrowed pointers, null for a stream that is not set; the memory must stay valid until
        // the draw ends.
        std::array<const std::uint8_t*, kVertexStreams> vertices{};
        std::array<std::uint32_t, kVertexStreams> strides{};
        // 64 bits hold the sum of two 32-bit values: 4294967295 + 2 gives 4294967297, where 32
        // bits would wrap to 1.
        std::uint64_t vertexCount = 0;
        std::vector<std::uint32_t> corners;
    };
    struct Stream {
        SoftVertexBuffer* buffer = nullptr;
        std::uint32_t stride = 0;
    };

    // The line is formatted only while the host is tracing, but the arguments are evaluated and
    // copied on every call, so keep them cheap.
    template <typename... Args>
    void Trace(const char* name, Args... args) {
        if (host_->Tracing()) {
            host_->Trace(trace_format::Line(name, args...));
        }
    }
    void ResetStates();
    void AllocateBuffers();
    void ReleaseBindings();
    // Bit s set: the current shader or vertex format reads stream s.
    std::uint32_t StreamsRead() const;
    // strides: of every stream the draw reads.
    HRESULT CheckDraw(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                      const std::array<std::uint32_t, kVertexStreams>& strides,
                      std::uint32_t& indexCount) const;
    // The three draws without their trace lines; mesh_ holds the streams' vertices.
    HRESULT DrawIndexed(D3DPRIMITIVETYPE type, std::uint32_t minIndex, std::uint32_t vertexCount,
                        std::uint32_t primitiveCount, const void* indexData, D3DFORMAT indexFormat);
    // A draw from user memory: stream 0 only.
    HRESULT DrawUser(D3DPRIMITIVETYPE type, std::uint32_t minIndex, std::uint32_t vertexCount,
                     std::uint32_t primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                     const void* vertexData, std::uint32_t vertexStride);
    // Takes no primitive type, as the corners already spell out the triangles: a strip of 4
    // vertices arrives as 2 triangles, 6 corners.
    void DrawMesh(const Mesh& mesh);
    LightingState Lighting() const;
    PixelPipeline Pipeline() const;
    RasterTexture BoundTexture() const;

    std::shared_ptr<DeviceHost> host_;
    std::shared_ptr<DeviceLedger> ledger_;
    IDirect3D8* owner_;
    D3DDEVTYPE type_;
    WindowHandle focusWindow_;
    std::uint32_t behaviorFlags_;
    D3DPRESENT_PARAMETERS params_;
    // Declared after host_, so it is destroyed before the device gives up its share of the host.
    std::unique_ptr<Presenter> presenter_;
    D3DCAPS8 caps_;

    std::vector<std::uint32_t> colour_;
    std::vector<float> depth_;
    // Every write to the colour buffer sets frameChanged_, so that a frame presented again
    // unchanged is not converted again. A clear with the colour (or depth) the whole buffer
    // already holds writes nothing.
    bool frameChanged_ = true;
    // Empty when the pixels may differ. Any write other than a whole-buffer clear must empty it;
    // otherwise clear, draw, clear with one colour would skip the second clear and leave the
    // drawing visible. The depth value below follows the same rule.
    std::optional<std::uint32_t> uniformColour_;
    std::optional<float> uniformDepth_;
    std::vector<std::uint8_t> stencil_;
    ImplicitSurface backBuffer_{*this, false};
    ImplicitSurface depthSurface_{*this, true};
    bool depthBound_ = false;

    Loss loss_ = Loss::kNone;
    int lostPolls_ = 0;
    bool inScene_ = false;

    // Zero-filled here, which is not the Direct3D default for every state; the cull mode, for one,
    // defaults to counter-clockwise culling, value 3.
    std::array<std::uint32_t, kRenderStateCount> renderStates_{};
    std::array<std::array<std::uint32_t, kTextureStageStateCount>, kTextureStageCount>
        stageStates_{};
    // Direct3D 8 numbers world matrix i as 256 + i, so the last, i = 255, lands in slot 511.
    std::array<D3DMATRIX, 512> transforms_{};
    std::array<SoftTexture*, kTextureStageCount> textures_{};
    // Keyed by light index, so light 1000 costs one entry rather than a thousand. Enabling is
    // recorded separately, so switching a light off need not discard its description.
    std::map<std::uint32_t, D3DLIGHT8> lights_;
    std::set<std::uint32_t> enabledLights_;
    std::uint32_t vertexShader_ = 0;
    std::map<std::uint32_t, SoftShader> shaders_;
    D3DMATERIAL8 material_;
    // Direct3D 8 passes shader handles and vertex format codes through the same parameter and
    // reserves bit 0 of a format, so an odd handle such as 1 cannot equal a valid format.
    std::uint32_t nextShaderHandle_ = 1;
    std::vector<ShaderVector> shaderConstants_;
    // These are plain pointers, as are the textures and indices: overwriting one releases nothing,
    // so a reference taken on binding has to be given back explicitly.
    std::array<Stream, kVertexStreams> streams_{};
    SoftIndexBuffer* indices_ = nullptr;
    // Direct3D 8 adds this to each index fetched: base 100 and index 5 select vertex 105.
    std::uint32_t baseVertexIndex_ = 0;
    // Kept between draws so that corners can reuse its memory. Pointers from the previous draw
    // linger too, and must be set again before the next one.
    Mesh mesh_;
    // Elements are 32 bits wide, enough for either Direct3D index format.
    std::vector<std::uint32_t> indexScratch_;
};

}  // namespace platform
