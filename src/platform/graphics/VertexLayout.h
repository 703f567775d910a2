// Where the parts of a vertex lie in a flexible vertex format.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

struct VertexLayout {
    bool valid = false;        // a position this device draws from (XYZ, blended, XYZRHW)
    bool transformed = false;  // XYZRHW: screen coordinates as they are
    std::uint32_t size = 0;    // bytes of a vertex
    std::int32_t normal = -1;  // offsets, -1 when absent
    std::int32_t diffuse = -1;
    std::int32_t texCoord = -1;
    std::uint32_t texCoordFloats = 0;  // of the first set
};

VertexLayout LayoutOf(std::uint32_t fvf);

// Vertex bytes hold their floats and words unaligned.
inline float LoadVertexFloat(const std::uint8_t* p) {
    float value;
    std::memcpy(&value, p, 4);
    return value;
}

inline std::uint32_t LoadVertexWord(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

}  // namespace platform
