// A Direct3D 8 vertex declaration as the software device reads it: which bytes of which stream
// load each input register, and the constants it gives the shader when the shader is set.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/ShaderTokens.h"

namespace platform {

using ShaderVector = std::array<float, 4>;

class VertexDeclaration {
public:
    struct ConstantLoad {
        std::uint32_t first;
        std::vector<ShaderVector> values;
    };

    // False for what the device cannot load: tessellator tokens and streams, a register type
    // it does not know, a register above v15 or loaded twice, data before a stream is chosen,
    // constants reaching past constantCount, or no end token.
    bool Parse(const std::uint32_t* tokens, std::uint32_t constantCount);
    // Bytes a vertex takes in the stream; 0 for a stream the declaration does not read.
    std::uint32_t Size(std::uint32_t stream) const { return sizes_[stream]; }
    // Bit s set: the declaration reads stream s.
    std::uint32_t Streams() const { return streams_; }
    const std::vector<ConstantLoad>& Constants() const { return constants_; }
    // The input registers of one vertex, whose bytes in stream s begin at vertex[s];
    // undeclared registers are (0, 0, 0, 1).
    void Load(const std::uint8_t* const* vertex, ShaderVector* inputs) const;

private:
    struct Element {
        std::uint32_t stream;
        std::uint32_t reg;
        std::uint32_t type;
        std::uint32_t offset;
    };
    std::vector<Element> elements_;
    std::vector<ConstantLoad> constants_;
    std::array<std::uint32_t, kVertexStreams> sizes_{};
    std::uint32_t streams_ = 0;
};

}  // namespace platform
