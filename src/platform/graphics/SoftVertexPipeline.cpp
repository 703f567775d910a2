/*
 * Turns one vertex's bytes into a clip-space position, packed colours and one texture coordinate
 * pair. The constructor used picks the path: a non-null shader pointer sends Process through the
 * declaration and program, a null one through Fixed, which calls Light when lighting is enabled.
 * Matrices and light directions are worked out once at construction, not per vertex. Shader,
 * constants and lighting state are held by pointer, so they must outlive the pipeline, and the
 * lights must not change after construction.
 */
#include "platform/graphics/SoftVertexPipeline.h"

#include <cmath>

#include "platform/graphics/ShaderTokens.h"

namespace platform {
namespace {

std::uint32_t Channel(float value) {
    // Comparisons with NaN are false, so the negated test sends NaN here with the negatives
    // instead of on to the integer cast, where it would be undefined. The 0.5 added below rounds
    // to nearest: 0.5 gives 127.5 + 0.5 = 128.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 1.0f) {
        return 255;
    }
    return static_cast<std::uint32_t>(value * 255.0f + 0.5f);
}

}  // namespace

D3DCOLORVALUE UnpackColour(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

std::uint32_t PackColour(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

VertexPipeline::VertexPipeline(const VertexLayout& layout, const D3DMATRIX& world,
                               const D3DMATRIX& view, const D3DMATRIX& projection,
                               const LightingState& lighting)
    : layout_(layout),
      worldViewProjection_(D3DXMATRIX(world) * view * projection),
      lighting_(&lighting) {
    // The upper 3 x 3 of world x view, alone.
    D3DXMATRIX linear = D3DXMATRIX(world) * view;
    // With the last row and column made the identity's, the 4 x 4 inverse is that of the 3 x 3
    // block alone. A world that doubles x then scales a normal's x by 0.5, which keeps it
    // perpendicular to the stretched surface.
    linear(3, 0) = linear(3, 1) = linear(3, 2) = 0;
    linear(0, 3) = linear(1, 3) = linear(2, 3) = 0;
    linear(3, 3) = 1;
    D3DXMATRIX inverse;
    if (D3DXMatrixInverse(&inverse, nullptr, &linear) != nullptr) {
        D3DXMatrixTranspose(&normalMatrix_, &inverse);
    }
    const auto& v = view.m;
    for (std::uint32_t i = 0; i < lighting.lightCount; ++i) {
        // Negated to point at the light: Direction (0, 0, 1) under an identity view gives (0, 0,
        // -1). The view's row 3 is left out because translation doesn't turn a direction.
        // lightCount must not exceed kMaxActiveLights, the size of both arrays.
        const D3DVECTOR& d = lighting.lights[i].Direction;
        D3DXVECTOR3& towards = towardsLights_[i];
        towards = {-(d.x * v[0][0] + d.y * v[1][0] + d.z * v[2][0]),
                   -(d.x * v[0][1] + d.y * v[1][1] + d.z * v[2][1]),
                   -(d.x * v[0][2] + d.y * v[1][2] + d.z * v[2][2])};
        D3DXVec3Normalize(&towards, &towards);
    }
}

VertexPipeline::VertexPipeline(const SoftShader& shader, const std::vector<ShaderVector>& constants)
    : shader_(&shader), constants_(&constants) {}

ClipVertex VertexPipeline::Process(const std::uint8_t* const* vertex) const {
    if (shader_ == nullptr) {
        return Fixed(vertex[0]);
    }
    ShaderVector inputs[kVertexShaderInputs];
    shader_->declaration.Load(vertex, inputs);
    ShaderOutputs out;
    shader_->program.Run(inputs, *constants_, out);
    const ShaderVector& d = out.diffuse;
    const ShaderVector& s = out.specular;
    // Stage 0 reads the first set of texture coordinates.
    return {out.position[0],
            out.position[1],
            out.position[2],
            out.position[3],
            PackColour(d[0], d[1], d[2], d[3]),
            out.texCoords[0][0],
            out.texCoords[0][1],
            PackColour(s[0], s[1], s[2], s[3])};
}

ClipVertex VertexPipeline::Fixed(const std::uint8_t* p) const {
    const float x = LoadVertexFloat(p), y = LoadVertexFloat(p + 4), z = LoadVertexFloat(p + 8);
    std::uint32_t colour = layout_.diffuse >= 0 ? LoadVertexWord(p + layout_.diffuse) : 0xFFFFFFFFu;
    if (lighting_->enabled) {
        colour = Light(p, colour);
    }
    float u = 0, v = 0;
    if (layout_.texCoord >= 0) {
        u = LoadVertexFloat(p + layout_.texCoord);
        v = layout_.texCoordFloats > 1 ? LoadVertexFloat(p + layout_.texCoord + 4) : 0.0f;
    }
    const auto& m = worldViewProjection_.m;
    // A row vector with an implied w of 1, so row 3 of the matrix is added unscaled. There is no
    // divide by w here.
    return {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
            x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
            x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2],
            x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3],
            colour,
            u,
            v,
            0};
}

std::uint32_t VertexPipeline::Light(const std::uint8_t* p, std::uint32_t vertexColour) const {
    const LightingState& state = *lighting_;
    // The white that Fixed puts in for an absent diffuse is therefore never used as a source.
    const bool hasColour = layout_.diffuse >= 0 && state.colourVertex;
    const D3DCOLORVALUE fromVertex = UnpackColour(vertexColour);
    const auto source = [&](std::uint32_t kind, const D3DCOLORVALUE& material) {
        return hasColour && kind == D3DMCS_COLOR1 ? fromVertex : material;
    };
    const D3DCOLORVALUE diffuse = source(state.diffuseSource, state.material.Diffuse);
    const D3DCOLORVALUE ambient = source(state.ambientSource, state.material.Ambient);
    const D3DCOLORVALUE emissive = source(state.emissiveSource, state.material.Emissive);

    // Stays zero when the layout has no normal; the dot products are then zero and just ambient
    // and emissive remain.
    D3DXVECTOR3 normal(0, 0, 0);
    if (layout_.normal >= 0) {
        const float nx = LoadVertexFloat(p + layout_.normal),
                    ny = LoadVertexFloat(p + layout_.normal + 4),
                    nz = LoadVertexFloat(p + layout_.normal + 8);
        const auto& w = normalMatrix_.m;
        normal = {nx * w[0][0] + ny * w[1][0] + nz * w[2][0],
                  nx * w[0][1] + ny * w[1][1] + nz * w[2][1],
                  nx * w[0][2] + ny * w[1][2] + nz * w[2][2]};
        // Without this, scale shows in the brightness: a world scaled by 2 shortens a unit normal
        // to 0.5 and halves the diffuse light.
        if (state.normalize) {
            D3DXVec3Normalize(&normal, &normal);
        }
    }
    float ar = state.ambient.r, ag = state.ambient.g, ab = state.ambient.b;
    float dr = 0, dg = 0, db = 0;
    for (std::uint32_t i = 0; i < state.lightCount; ++i) {
        const D3DLIGHT8& light = state.lights[i];
        // Added before the type test, so a light that isn't directional still gives its ambient
        // part.
        ar += light.Ambient.r;
        ag += light.Ambient.g;
        ab += light.Ambient.b;
        if (light.Type != D3DLIGHT_DIRECTIONAL) {
            continue;
        }
        const float term = D3DXVec3Dot(&normal, &towardsLights_[i]);
        if (term > 0) {
            dr += light.Diffuse.r * term;
            dg += light.Diffuse.g * term;
            db += light.Diffuse.b * term;
        }
    }
    // Sums may pass 1 and saturate in PackColour: 0 + 1 * 0.4 + 1 * 0.8 = 1.2 packs as 255. Lights
    // don't affect alpha.
    return PackColour(emissive.r + ambient.r * ar + diffuse.r * dr,
                      emissive.g + ambient.g * ag + diffuse.g * dg,
                      emissive.b + ambient.b * ab + diffuse.b * db, diffuse.a);
}

}  // namespace platform
