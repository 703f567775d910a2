/*
 * Walks the flag bits of a vertex format in the order the parts lie in memory. The running size
 * doubles as the offset of the next part, so the order of the steps is the layout itself.
 */
#include "platform/graphics/VertexLayout.h"

#include "platform/graphics/D3D8Types.h"

namespace platform {
namespace {

// Floats of texture coordinate set i: the two-bit size code after bit 16.
std::uint32_t TexCoordFloats(std::uint32_t fvf, std::uint32_t set) {
    // The codes are not counts: 0 means two floats. For set 1 the shift is 18, so 0x40000 gives
    // code 1, three floats.
    switch ((fvf >> (16 + 2 * set)) & 3) {
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

VertexLayout LayoutOf(std::uint32_t fvf) {
    VertexLayout layout;
    const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
        case D3DFVF_XYZ:
            layout.size = 12;
            break;
        case D3DFVF_XYZRHW:
            layout.size = 16;
            layout.transformed = true;
            break;
        case D3DFVF_XYZB1:
        case D3DFVF_XYZB2:
        case D3DFVF_XYZB3:
        case D3DFVF_XYZB4:
        case D3DFVF_XYZB5:
            // The blended codes are 2 apart: XYZB3 is 4 above XYZB1, so 4 / 2 + 1 = 3 weights and
            // 12 + 12 = 24 bytes.
            layout.size = 12 + 4 * ((position - D3DFVF_XYZB1) / 2 + 1);
            break;
        default:
            break;
    }
    layout.valid = position != 0;
    if (fvf & D3DFVF_NORMAL) {
        layout.normal = static_cast<std::int32_t>(layout.size);
        layout.size += 12;
    }
    // Point size and specular get no offset of their own, but they still push the later parts
    // along.
    if (fvf & D3DFVF_PSIZE) {
        layout.size += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = static_cast<std::int32_t>(layout.size);
        layout.size += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.size += 4;
    }
    const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can hold up to 15, while the size codes end at bit 31 with set 7.
    for (std::uint32_t set = 0; set < sets && set < 8; ++set) {
        if (set == 0) {
            layout.texCoord = static_cast<std::int32_t>(layout.size);
            layout.texCoordFloats = TexCoordFloats(fvf, 0);
        }
        layout.size += 4 * TexCoordFloats(fvf, set);
    }
    return layout;
}

}  // namespace platform
