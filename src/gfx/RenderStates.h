// The fixed render-state and texture-stage-state tables the draw code applies, in array order,
// and the index list of a quad's two triangles.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/D3D8Types.h"

struct RenderStatePair {
    std::uint32_t state;  // a render-state or texture-stage-state type
    std::uint32_t value;
};

// Blend mode 0 of screen quads: additive.
inline constexpr RenderStatePair QuadAddStates[] = {
    {platform::D3DRS_CULLMODE, platform::D3DCULL_NONE},
    {platform::D3DRS_ALPHABLENDENABLE, 1},
    {platform::D3DRS_SRCBLEND, platform::D3DBLEND_SRCALPHA},
    {platform::D3DRS_DESTBLEND, platform::D3DBLEND_ONE},
};

// Blend mode 1: alpha blending.
inline constexpr RenderStatePair QuadAlphaStates[] = {
    {platform::D3DRS_CULLMODE, platform::D3DCULL_NONE},
    {platform::D3DRS_ALPHABLENDENABLE, 1},
    {platform::D3DRS_SRCBLEND, platform::D3DBLEND_SRCALPHA},
    {platform::D3DRS_DESTBLEND, platform::D3DBLEND_INVSRCALPHA},
};

inline constexpr RenderStatePair QuadStageStates[] = {
    {platform::D3DTSS_MINFILTER, platform::D3DTEXF_POINT},
    {platform::D3DTSS_MAGFILTER, platform::D3DTEXF_POINT},
    {platform::D3DTSS_COLOROP, platform::D3DTOP_MODULATE},
    {platform::D3DTSS_ALPHAOP, platform::D3DTOP_MODULATE},
};

inline constexpr RenderStatePair AnimModelStates[] = {
    {platform::D3DRS_ALPHABLENDENABLE, 0},
    {platform::D3DRS_CULLMODE, platform::D3DCULL_CCW},
};

inline constexpr RenderStatePair AnimModelStageStates[] = {
    {platform::D3DTSS_MINFILTER, platform::D3DTEXF_LINEAR},
    {platform::D3DTSS_MAGFILTER, platform::D3DTEXF_LINEAR},
    {platform::D3DTSS_COLOROP, platform::D3DTOP_MODULATE},
    {platform::D3DTSS_ALPHAOP, platform::D3DTOP_SELECTARG1},
};

inline constexpr RenderStatePair ModelLayerRenderStates[] = {
    {platform::D3DRS_CULLMODE, platform::D3DCULL_CCW},
    {platform::D3DRS_SPECULARENABLE, 0},
    {platform::D3DRS_NORMALIZENORMALS, 1},
    {platform::D3DRS_DITHERENABLE, 1},
    {platform::D3DRS_ALPHABLENDENABLE, 0},
    {platform::D3DRS_ALPHATESTENABLE, 1},
    {platform::D3DRS_ALPHAREF, 0},
    {platform::D3DRS_ALPHAFUNC, platform::D3DCMP_GREATER},
    {platform::D3DRS_ZENABLE, platform::D3DZB_TRUE},
    {platform::D3DRS_ZWRITEENABLE, 1},
    {platform::D3DRS_ZFUNC, platform::D3DCMP_LESSEQUAL},
};

inline constexpr RenderStatePair ModelLayerStageStates[] = {
    {platform::D3DTSS_COLORARG1, platform::D3DTA_TEXTURE},
    {platform::D3DTSS_COLORARG2, platform::D3DTA_CURRENT},
    {platform::D3DTSS_ALPHAARG1, platform::D3DTA_TEXTURE},
    {platform::D3DTSS_ALPHAARG2, platform::D3DTA_CURRENT},
    {platform::D3DTSS_COLOROP, platform::D3DTOP_SELECTARG1},
    {platform::D3DTSS_ALPHAOP, platform::D3DTOP_SELECTARG1},
    {platform::D3DTSS_MINFILTER, platform::D3DTEXF_LINEAR},
    {platform::D3DTSS_MAGFILTER, platform::D3DTEXF_LINEAR},
    {platform::D3DTSS_ADDRESSU, platform::D3DTADDRESS_WRAP},
    {platform::D3DTSS_ADDRESSV, platform::D3DTADDRESS_WRAP},
};

// The start of every render-list draw. With the alpha test on, reference 0 and GREATER, pixels
// of alpha 0 are never written, not even into the depth buffer.
inline constexpr RenderStatePair BaseRenderStates[] = {
    {platform::D3DRS_SPECULARENABLE, 0},
    {platform::D3DRS_COLORVERTEX, 1},
    {platform::D3DRS_NORMALIZENORMALS, 1},
    {platform::D3DRS_DITHERENABLE, 1},
    {platform::D3DRS_ZFUNC, platform::D3DCMP_LESSEQUAL},
    {platform::D3DRS_ALPHATESTENABLE, 1},
    {platform::D3DRS_ALPHAREF, 0},
    {platform::D3DRS_ALPHAFUNC, platform::D3DCMP_GREATER},
    {platform::D3DRS_SHADEMODE, platform::D3DSHADE_GOURAUD},
};

inline constexpr RenderStatePair BaseStageStates[] = {
    {platform::D3DTSS_COLORARG1, platform::D3DTA_TEXTURE},
    {platform::D3DTSS_COLORARG2, platform::D3DTA_DIFFUSE},
    {platform::D3DTSS_ALPHAARG1, platform::D3DTA_TEXTURE},
    {platform::D3DTSS_ALPHAARG2, platform::D3DTA_DIFFUSE},
    {platform::D3DTSS_ADDRESSU, platform::D3DTADDRESS_WRAP},
    {platform::D3DTSS_ADDRESSV, platform::D3DTADDRESS_WRAP},
};

// Triangles (top-left, top-right, bottom-left) and (bottom-left, top-right, bottom-right).
inline constexpr std::uint16_t QuadIndices[6] = {0, 1, 2, 2, 1, 3};

// SetRenderState for each of the count pairs in order; a count of 0 or less sets nothing.
void ApplyRenderStates(const RenderStatePair* pairs, int count);
// SetTextureStageState on the stage likewise.
void ApplyTextureStageStates(std::uint32_t stage, const RenderStatePair* pairs, int count);

template <std::size_t N>
void ApplyRenderStates(const RenderStatePair (&pairs)[N]) {
    ApplyRenderStates(pairs, static_cast<int>(N));
}
template <std::size_t N>
void ApplyTextureStageStates(std::uint32_t stage, const RenderStatePair (&pairs)[N]) {
    ApplyTextureStageStates(stage, pairs, static_cast<int>(N));
}
