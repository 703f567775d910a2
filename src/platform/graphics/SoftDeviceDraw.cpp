// Drawing: vertices fetched in the current vertex format, transformed and clipped when they are
// not pre-transformed, culled by screen winding, and handed to the rasteriser.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/D3DXMath.h"
#include "platform/graphics/SoftDevice.h"
#include "platform/graphics/SoftVertexPipeline.h"
#include "platform/graphics/VertexLayout.h"

namespace platform {
namespace {

// The clipping blends two corners in double by weights that sum to 1: the distances of finite
// corners to a plane, and their difference, may lie beyond the float range, and a weight may
// be far below the precision of the other, so each is worked out on its own.
struct Weights {
    // Shares of the first and the second corner; ClipPolygon makes both between 0 and 1.
    double a, b;
};

// Blends the four 8-bit channels separately, so nothing carries from one into the next and their
// order does not matter.
std::uint32_t LerpColour(std::uint32_t a, std::uint32_t b, Weights w) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        // Adding 0.5 makes the cast below round to nearest: 0 and 255 at equal weights give 127.5
        // + 0.5 = 128. The clamp keeps rounding in the weights from pushing a value out of its 8
        // bits.
        const double value = std::clamp(ca * w.a + cb * w.b + 0.5, 0.0, 255.0);
        out |= static_cast<std::uint32_t>(value) << shift;
    }
    return out;
}

float LerpFloat(float a, float b, Weights w) {
    return static_cast<float>(a * w.a + b * w.b);
}

// Colours and texture coordinates take the same weights as the position, which holds because this
// runs before the division by w. Values are listed in ClipVertex's member order.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, Weights w) {
    return {LerpFloat(a.x, b.x, w),
            LerpFloat(a.y, b.y, w),
            LerpFloat(a.z, b.z, w),
            LerpFloat(a.w, b.w, w),
            LerpColour(a.colour, b.colour, w),
            LerpFloat(a.u, b.u, w),
            LerpFloat(a.v, b.v, w),
            LerpColour(a.specular, b.specular, w)};
}

// A corner that is not finite would make the clipping blend NaN into the corners it makes
// (they never draw: the rasteriser refuses them); its triangle is left undrawn at once.
bool IsFinite(const ClipVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Signed distances to the view volume's planes: -w <= x, y <= w, 0 <= z <= w, and w above a
// small bound so that the division stays finite.
double PlaneDistance(const ClipVertex& v, int plane) {
    // Widening comes before the sums: in float, w + x of two large finite values could become
    // infinite and spoil the weights.
    const double x = v.x, y = v.y, z = v.z, w = v.w;
    switch (plane) {
        case 0:
            return w + x;
        case 1:
            return w - x;
        case 2:
            return w + y;
        case 3:
            return w - y;
        case 4:
            return z;
        case 5:
            return w - z;
        default:
            return w - double{1e-6f};
    }
}

// Sutherland-Hodgman against every plane; a triangle gives at most nine corners.
int ClipPolygon(ClipVertex* polygon, int count) {
    // A convex polygon gains at most one corner per plane, so 16 places are enough for a triangle.
    // The result is written back to the caller's array, which needs the same room.
    ClipVertex scratch[16];
    for (int plane = 0; plane < 7 && count > 0; ++plane) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = polygon[i];
            const ClipVertex& b = polygon[(i + 1) % count];
            const double da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
            // A corner exactly on the plane counts as inside and is kept.
            if (da >= 0) {
                scratch[out++] = a;
            }
            if ((da >= 0) != (db >= 0)) {
                // One end is inside and the other outside, so da - db is not zero. With da = 3 and
                // db = -1 the weights are 1/4 for a and 3/4 for b, which puts the new corner on
                // the plane, three quarters of the way to b.
                scratch[out++] = Lerp(a, b, {-db / (da - db), da / (da - db)});
            }
        }
        // a and b refer into polygon, so the output is gathered in scratch and copied back only
        // when the plane is done.
        std::copy(scratch, scratch + out, polygon);
        count = out;
    }
    return count;
}

}  // namespace

// Returns a mask with bit s set for each stream the current vertex format reads. An odd
// vertexShader_ is a handle into shaders_; an even one is a fixed-function format, read from
// stream 0 alone.
std::uint32_t SoftDevice::StreamsRead() const {
    if ((vertexShader_ & 1) != 0) {
        return shaders_.at(vertexShader_).declaration.Streams();
    }
    return 1;
}

// Tests what can be tested without the indices or the vertex memory, and works out how many
// indices the draw takes. indexCount may be used only on D3D_OK, since it is set before later
// tests that can fail.
HRESULT SoftDevice::CheckDraw(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                              const std::array<std::uint32_t, kVertexStreams>& strides,
                              std::uint32_t& indexCount) const {
    if (!inScene_ || primitiveCount == 0) {
        return D3DERR_INVALIDCALL;
    }
    switch (type) {
        case D3DPT_TRIANGLELIST:
            indexCount = primitiveCount * 3;
            break;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            indexCount = primitiveCount + 2;
            break;
        case D3DPT_POINTLIST:
        case D3DPT_LINELIST:
        case D3DPT_LINESTRIP:
            return D3DERR_NOTAVAILABLE;  // this device draws triangles only
        default:
            return D3DERR_INVALIDCALL;
    }
    // Up to this bound three indices per triangle fit in 32 bits: 0x3FFFFFFF * 3 is 0xBFFFFFFD. A
    // larger count may have wrapped above, but is refused here before the value is used.
    if (primitiveCount > 0x3FFFFFFFu) {
        return D3DERR_INVALIDCALL;
    }
    if ((vertexShader_ & 1) != 0) {
        const SoftShader& shader = shaders_.at(vertexShader_);
        if (!shader.hasProgram) {
            return D3DERR_NOTAVAILABLE;  // declarations for the fixed function are not drawn
        }
        for (std::uint32_t s = 0; s < kVertexStreams; ++s) {
            if ((shader.declaration.Streams() >> s & 1) != 0 &&
                strides[s] < shader.declaration.Size(s)) {
                return D3DERR_INVALIDCALL;
            }
        }
        return D3D_OK;
    }
    const VertexLayout layout = LayoutOf(vertexShader_);
    if (!layout.valid || strides[0] < layout.size) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT SoftDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                           std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                           const void* indexData, D3DFORMAT indexFormat,
                                           const void* vertexData, std::uint32_t vertexStride) {
    // Traced here and not in DrawUser, which DrawPrimitiveUP also calls after tracing under its
    // own name.
    Trace("DrawIndexedPrimitiveUP", static_cast<std::uint32_t>(type), minIndex, vertexCount,
          primitiveCount, static_cast<std::uint32_t>(indexFormat), vertexStride);
    return DrawUser(type, minIndex, vertexCount, primitiveCount, indexData, indexFormat, vertexData,
                    vertexStride);
}

// Points stream 0 at the caller's memory and goes on to DrawIndexed. The size of that memory is
// not known here, so the caller must supply every vertex up to minIndex + vertexCount - 1.
HRESULT SoftDevice::DrawUser(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                             std::uint32_t vertexCount, std::uint32_t primitiveCount,
                             const void* indexData, D3DFORMAT indexFormat, const void* vertexData,
                             std::uint32_t vertexStride) {
    std::array<std::uint32_t, kVertexStreams> strides{};
    strides[0] = vertexStride;
    std::uint32_t indexCount = 0;
    const HRESULT result = CheckDraw(type, primitiveCount, strides, indexCount);
    if (FAILED(result)) {
        return result;
    }
    if (vertexData == nullptr || (StreamsRead() & ~1u) != 0) {
        return D3DERR_INVALIDCALL;  // user memory stands for stream 0 alone
    }
    // mesh_ outlives the draw, and DrawMesh reads each stream whose pointer is not null, so
    // pointers left by an earlier draw must be cleared first.
    mesh_.vertices.fill(nullptr);
    mesh_.vertices[0] = static_cast<const std::uint8_t*>(vertexData);
    mesh_.strides = strides;
    return DrawIndexed(type, minIndex, vertexCount, primitiveCount, indexData, indexFormat);
}

// Loads and checks the indices, then turns lists, fans and strips into plain triples for DrawMesh.
// The caller must have set mesh_.vertices and mesh_.strides. Every index is checked before
// anything is drawn, so a bad one leaves the frame as it was.
HRESULT SoftDevice::DrawIndexed(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                const void* indexData, D3DFORMAT indexFormat) {
    std::uint32_t indexCount = 0;
    const HRESULT result = CheckDraw(type, primitiveCount, mesh_.strides, indexCount);
    if (FAILED(result)) {
        return result;
    }
    if (indexData == nullptr || (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    // The buffers are the device's, so that drawing allocates only when a draw is larger than
    // every one before it.
    Mesh& mesh = mesh_;
    // Holds the end of the allowed range, not a count: minIndex 10 with 4 vertices gives 14, so
    // indices 10 to 13 pass. The 64-bit sum cannot wrap.
    mesh.vertexCount = std::uint64_t{minIndex} + vertexCount;
    mesh.corners.clear();
    std::vector<std::uint32_t>& indices = indexScratch_;
    indices.resize(indexCount);
    const auto* bytes = static_cast<const std::uint8_t*>(indexData);
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        if (indexFormat == D3DFMT_INDEX16) {
            std::uint16_t index;
            std::memcpy(&index, bytes + std::size_t{i} * 2, 2);
            indices[i] = index;
        } else {
            indices[i] = LoadVertexWord(bytes + std::size_t{i} * 4);
        }
        if (indices[i] < minIndex || indices[i] >= mesh.vertexCount) {
            return D3DERR_INVALIDCALL;
        }
    }
    // While loss_ is set a valid draw reports success and draws nothing; bad arguments have
    // already failed above.
    if (loss_ != Loss::kNone) {
        return D3D_OK;
    }
    for (std::uint32_t p = 0; p < primitiveCount; ++p) {
        std::uint32_t a, b, c;
        if (type == D3DPT_TRIANGLELIST) {
            a = indices[3 * p], b = indices[3 * p + 1], c = indices[3 * p + 2];
        } else if (type == D3DPT_TRIANGLEFAN) {
            a = indices[0], b = indices[p + 1], c = indices[p + 2];
        } else if (p % 2 == 0) {
            a = indices[p], b = indices[p + 1], c = indices[p + 2];
        } else {
            // Odd triangles of a strip wind the other way, so their first two corners are swapped
            // to keep culling consistent: positions 0 to 3 give 0, 1, 2 and then 2, 1, 3.
            a = indices[p + 1], b = indices[p], c = indices[p + 2];
        }
        mesh.corners.insert(mesh.corners.end(), {a, b, c});
    }
    DrawMesh(mesh);
    return D3D_OK;
}

// Takes the indexed path with a made-up index list 0, 1, 2 and so on, so vertices are used in
// memory order.
HRESULT SoftDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                    const void* vertexData, std::uint32_t vertexStride) {
    Trace("DrawPrimitiveUP", static_cast<std::uint32_t>(type), primitiveCount, vertexStride);
    std::array<std::uint32_t, kVertexStreams> strides{};
    strides[0] = vertexStride;
    std::uint32_t vertexCount = 0;
    // Checked before the list is allocated, both to learn its length and to refuse an oversized
    // count.
    const HRESULT result = CheckDraw(type, primitiveCount, strides, vertexCount);
    if (FAILED(result)) {
        return result;
    }
    std::vector<std::uint32_t> sequence(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        sequence[i] = i;
    }
    return DrawUser(type, 0, vertexCount, primitiveCount, sequence.data(), D3DFMT_INDEX32,
                    vertexData, vertexStride);
}

// Draws from the bound buffers. The index range and the vertex range of each stream read are
// checked against the buffer sizes here, because DrawIndexed gets bare pointers.
HRESULT SoftDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::uint32_t minIndex,
                                         std::uint32_t vertexCount, std::uint32_t startIndex,
                                         std::uint32_t primitiveCount) {
    Trace("DrawIndexedPrimitive", static_cast<std::uint32_t>(type), minIndex, vertexCount,
          startIndex, primitiveCount);
    std::array<std::uint32_t, kVertexStreams> strides{};
    for (std::uint32_t s = 0; s < kVertexStreams; ++s) {
        strides[s] = streams_[s].stride;
    }
    std::uint32_t indexCount = 0;
    const HRESULT result = CheckDraw(type, primitiveCount, strides, indexCount);
    if (FAILED(result)) {
        return result;
    }
    if (indices_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t indexBytes = indices_->Format() == D3DFMT_INDEX32 ? 4 : 2;
    const std::vector<std::uint8_t>& indexData = indices_->Bytes();
    // Worked out in 64 bits so that a large startIndex cannot wrap. Two list triangles from index
    // 6 with 16-bit indices need (6 + 6) * 2 = 24 bytes.
    if ((std::uint64_t{startIndex} + indexCount) * indexBytes > indexData.size()) {
        return D3DERR_INVALIDCALL;
    }
    // Each stream read holds the vertices from the base on, addressed by the buffer's indices.
    // A zero stride passes the size check of a declaration that loads nothing from the stream,
    // but the stream's vertices are counted by it.
    mesh_.vertices.fill(nullptr);
    mesh_.strides = strides;
    const std::uint64_t base = baseVertexIndex_;
    for (std::uint32_t s = 0; s < kVertexStreams; ++s) {
        if ((StreamsRead() >> s & 1) == 0) {
            continue;
        }
        const Stream& stream = streams_[s];
        if (stream.buffer == nullptr || stream.stride == 0) {
            return D3DERR_INVALIDCALL;
        }
        const std::vector<std::uint8_t>& vertexData = stream.buffer->Bytes();
        const std::uint64_t available = vertexData.size() / stream.stride;
        // base is compared first so that the subtraction cannot wrap. A buffer of 1000 bytes with
        // stride 32 holds 31 whole vertices; a base of 10 leaves 21 for minIndex + vertexCount.
        if (base > available || std::uint64_t{minIndex} + vertexCount > available - base) {
            return D3DERR_INVALIDCALL;
        }
        mesh_.vertices[s] = vertexData.data() + base * stream.stride;
    }
    return DrawIndexed(type, minIndex, vertexCount, primitiveCount,
                       indexData.data() + std::size_t{startIndex} * indexBytes, indices_->Format());
}

// Gathers the render states and those of texture stage 0 into one value for the rasteriser; other
// stages are not read.
PixelPipeline SoftDevice::Pipeline() const {
    const auto& rs = renderStates_;
    const auto& stage = stageStates_[0];
    PixelPipeline p;
    p.colorOp = stage[D3DTSS_COLOROP];
    p.colorArg1 = stage[D3DTSS_COLORARG1];
    p.colorArg2 = stage[D3DTSS_COLORARG2];
    p.alphaOp = stage[D3DTSS_ALPHAOP];
    p.alphaArg1 = stage[D3DTSS_ALPHAARG1];
    p.alphaArg2 = stage[D3DTSS_ALPHAARG2];
    p.textureFactor = rs[D3DRS_TEXTUREFACTOR];
    p.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    p.alphaFunc = rs[D3DRS_ALPHAFUNC];
    p.alphaRef = rs[D3DRS_ALPHAREF];
    p.blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    p.srcBlend = rs[D3DRS_SRCBLEND];
    p.destBlend = rs[D3DRS_DESTBLEND];
    p.blendOp = rs[D3DRS_BLENDOP];
    // With no depth buffer bound the test is off whatever the state says, and writing needs the
    // test to be on.
    p.depthTest = depthBound_ && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    p.depthWrite = p.depthTest && rs[D3DRS_ZWRITEENABLE] != 0;
    p.depthFunc = rs[D3DRS_ZFUNC];
    p.flatShade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    p.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
    p.minFilter = stage[D3DTSS_MINFILTER];
    p.magFilter = stage[D3DTSS_MAGFILTER];
    p.addressU = stage[D3DTSS_ADDRESSU];
    p.addressV = stage[D3DTSS_ADDRESSV];
    p.borderColour = stage[D3DTSS_BORDERCOLOR];
    return p;
}

// The result points into the texture's own memory, so it must not outlive the texture.
RasterTexture SoftDevice::BoundTexture() const {
    const SoftTexture* texture = textures_[0];
    if (texture == nullptr) {
        return RasterTexture();
    }
    return {texture->Texels(), texture->Width(), texture->Height()};
}

LightingState SoftDevice::Lighting() const {
    const auto& rs = renderStates_;
    LightingState state;
    state.enabled = rs[D3DRS_LIGHTING] != 0;
    state.normalize = rs[D3DRS_NORMALIZENORMALS] != 0;
    state.colourVertex = rs[D3DRS_COLORVERTEX] != 0;
    state.diffuseSource = rs[D3DRS_DIFFUSEMATERIALSOURCE];
    state.ambientSource = rs[D3DRS_AMBIENTMATERIALSOURCE];
    state.emissiveSource = rs[D3DRS_EMISSIVEMATERIALSOURCE];
    state.ambient = UnpackColour(rs[D3DRS_AMBIENT]);
    state.material = material_;
    for (std::uint32_t index : enabledLights_) {
        // Enabled lights beyond the array's size are dropped, in the order of enabledLights_. Each
        // enabled index must have an entry in lights_, or at() throws.
        if (state.lightCount < state.lights.size()) {
            state.lights[state.lightCount++] = lights_.at(index);
        }
    }
    return state;
}

// Pre-transformed vertices go straight to culling and the rasteriser; others first pass through
// the vertex pipeline, clipping and the division by w. Indices must have been checked already, as
// nothing here tests them.
void SoftDevice::DrawMesh(const Mesh& mesh) {
    const VertexLayout layout = LayoutOf(vertexShader_);
    const PixelPipeline pipeline = Pipeline();
    // Done even if every triangle turns out to be culled. uniformDepth_ is kept when the draw
    // cannot write depth.
    frameChanged_ = true;
    uniformColour_.reset();
    if (pipeline.depthWrite) {
        uniformDepth_.reset();
    }
    const RasterTexture texture = BoundTexture();
    const RasterTarget target{colour_.data(), pipeline.depthTest ? depth_.data() : nullptr,
                              static_cast<int>(params_.BackBufferWidth),
                              static_cast<int>(params_.BackBufferHeight)};
    const std::uint32_t cull = renderStates_[D3DRS_CULLMODE];
    const bool shaded = (vertexShader_ & 1) != 0;
    const LightingState lighting = shaded ? LightingState() : Lighting();
    const VertexPipeline vertices =
        shaded ? VertexPipeline(shaders_.at(vertexShader_), shaderConstants_)
               : VertexPipeline(layout, transforms_[D3DTS_WORLD], transforms_[D3DTS_VIEW],
                                transforms_[D3DTS_PROJECTION], lighting);
    const float halfWidth = static_cast<float>(params_.BackBufferWidth) / 2;
    const float halfHeight = static_cast<float>(params_.BackBufferHeight) / 2;

    // Reads a pre-transformed vertex, whose position and rhw fill its first 16 bytes. Without a
    // diffuse offset the colour is opaque white, and without texture coordinates both are 0.
    auto fetch = [&](std::uint32_t index) {
        const std::uint8_t* p = mesh.vertices[0] + std::uint64_t{index} * mesh.strides[0];
        RasterVertex v{LoadVertexFloat(p),
                       LoadVertexFloat(p + 4),
                       LoadVertexFloat(p + 8),
                       LoadVertexFloat(p + 12),
                       0xFFFFFFFFu,
                       0,
                       0};
        if (layout.diffuse >= 0) {
            v.colour = LoadVertexWord(p + layout.diffuse);
        }
        if (layout.texCoord >= 0) {
            v.u = LoadVertexFloat(p + layout.texCoord);
            v.v = layout.texCoordFloats > 1 ? LoadVertexFloat(p + layout.texCoord + 4) : 0.0f;
        }
        return v;
    };
    auto draw = [&](const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
        // Clockwise on the screen (y down) has a positive cross product.
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Corners (0, 0), (10, 0), (0, 10) give 100. A cross product of zero passes in every cull
        // mode and is left to DrawTriangle.
        if ((cull == D3DCULL_CCW && cross < 0) || (cull == D3DCULL_CW && cross > 0)) {
            return;
        }
        DrawTriangle(target, pipeline, texture, a, b, c);
    };
    // Divides by w and maps to pixels with y turned downwards: for a width of 640, x = -w gives 0,
    // x = 0 gives 320 and x = w gives 640. Clipping has kept w above its small bound, so the
    // reciprocal is finite.
    auto screen = [&](const ClipVertex& v) {
        const float rhw = 1.0f / v.w;
        return RasterVertex{(v.x * rhw + 1.0f) * halfWidth,
                            (1.0f - v.y * rhw) * halfHeight,
                            v.z * rhw,
                            rhw,
                            v.colour,
                            v.u,
                            v.v,
                            v.specular};
    };

    for (std::size_t i = 0; i + 2 < mesh.corners.size(); i += 3) {
        // shaded is tested first, because CheckDraw has checked the layout only for draws without
        // a shader.
        if (!shaded && layout.transformed) {
            draw(fetch(mesh.corners[i]), fetch(mesh.corners[i + 1]), fetch(mesh.corners[i + 2]));
            continue;
        }
        ClipVertex polygon[16];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t index = mesh.corners[i + k];
            std::array<const std::uint8_t*, kVertexStreams> vertex{};
            for (std::uint32_t s = 0; s < kVertexStreams; ++s) {
                if (mesh.vertices[s] != nullptr) {
                    vertex[s] = mesh.vertices[s] + index * mesh.strides[s];
                }
            }
            polygon[k] = vertices.Process(vertex.data());
            finite = finite && IsFinite(polygon[k]);
        }
        if (!finite) {
            continue;
        }
        const int count = ClipPolygon(polygon, 3);
        // The clipped polygon is convex and is drawn as a fan round its first corner: five corners
        // give 0-1-2, 0-2-3 and 0-3-4. Fewer than three draw nothing.
        for (int k = 1; k + 1 < count; ++k) {
            draw(screen(polygon[0]), screen(polygon[k]), screen(polygon[k + 1]));
        }
    }
}

}  // namespace platform
