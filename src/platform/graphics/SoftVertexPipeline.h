// The software device's vertex stage for untransformed vertices: a flexible-format vertex
// through the world, view and projection transforms with fixed-function lighting, or a vertex
// through a vertex shader program, into clip space.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/D3D8Types.h"
#include "platform/graphics/D3DXMath.h"
#include "platform/graphics/SoftVertexShader.h"
#include "platform/graphics/VertexLayout.h"

namespace platform {

struct ClipVertex {
    float x, y, z, w;
    std::uint32_t colour;
    float u, v;
    std::uint32_t specular;
};

inline constexpr std::uint32_t kMaxActiveLights = 8;

// The device state that lights a vertex; directional lights only.
struct LightingState {
    bool enabled = false;
    bool normalize = false;
    bool colourVertex = true;
    std::uint32_t diffuseSource = D3DMCS_COLOR1;
    std::uint32_t ambientSource = D3DMCS_MATERIAL;
    std::uint32_t emissiveSource = D3DMCS_MATERIAL;
    D3DCOLORVALUE ambient;  // D3DRS_AMBIENT
    D3DMATERIAL8 material;
    // The enabled ones; a draw allocates nothing.
    std::array<D3DLIGHT8, kMaxActiveLights> lights;
    std::uint32_t lightCount = 0;
};

// The shader a handle names: its declaration and, when it has a function, its program.
struct SoftShader {
    VertexDeclaration declaration;
    VertexProgram program;
    bool hasProgram = false;
};

// ARGB bytes as 0 to 1 channels.
D3DCOLORVALUE UnpackColour(std::uint32_t argb);
// A colour of 0 to 1 channels as ARGB bytes, each clamped and rounded; NaN gives 0.
std::uint32_t PackColour(float r, float g, float b, float a);

class VertexPipeline {
public:
    // The fixed-function path in the layout's format.
    VertexPipeline(const VertexLayout& layout, const D3DMATRIX& world, const D3DMATRIX& view,
                   const D3DMATRIX& projection, const LightingState& lighting);
    // The shader path.
    VertexPipeline(const SoftShader& shader, const std::vector<ShaderVector>& constants);

    // The vertex whose bytes in stream s begin at vertex[s]; the fixed function reads stream 0.
    ClipVertex Process(const std::uint8_t* const* vertex) const;

private:
    ClipVertex Fixed(const std::uint8_t* vertex) const;
    std::uint32_t Light(const std::uint8_t* vertex, std::uint32_t vertexColour) const;

    VertexLayout layout_;
    // Normals go by the inverse transpose of world x view (zero when that is singular), and
    // lighting is done in view space, towards each light's direction turned by the view.
    D3DXMATRIX normalMatrix_;
    std::array<D3DXVECTOR3, kMaxActiveLights> towardsLights_{};
    D3DXMATRIX worldViewProjection_;
    const LightingState* lighting_ = nullptr;
    const SoftShader* shader_ = nullptr;
    const std::vector<ShaderVector>* constants_ = nullptr;
};

}  // namespace platform
