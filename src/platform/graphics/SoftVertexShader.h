// Vertex shader 1.1 programs as the software device runs them: every instruction, source
// negation and swizzles, write masks, a0 with relative constants, and every register and output.
// A program outside vs.1.0 and vs.1.1 is refused when the shader is created, so a created shader
// always runs. Every operation is one IEEE single-precision step in a fixed order, so results
// are the same on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/ShaderTokens.h"
#include "platform/graphics/VertexDeclaration.h"

namespace platform {

struct ShaderOutputs {
    ShaderVector position{0, 0, 0, 1};                             // oPos
    ShaderVector fog{0, 0, 0, 0};                                  // oFog, in x
    ShaderVector pointSize{0, 0, 0, 0};                            // oPts, in x
    ShaderVector diffuse{1, 1, 1, 1};                              // oD0
    ShaderVector specular{0, 0, 0, 0};                             // oD1
    std::array<ShaderVector, kVertexShaderTexCoords> texCoords{};  // oT0 to oT7
};

class VertexProgram {
public:
    // False for a version other than 1.0 or 1.1, an instruction or register outside them, a
    // constant at or above constantCount, or a stream without its end token.
    bool Decode(const std::uint32_t* tokens, std::uint32_t constantCount);
    // A relative constant outside the registers reads as zero.
    void Run(const ShaderVector* inputs, const std::vector<ShaderVector>& constants,
             ShaderOutputs& outputs) const;

private:
    struct Source {
        std::uint32_t type = 0;
        std::uint32_t index = 0;
        bool relative = false;
        bool negate = false;
        std::uint8_t swizzle[4] = {0, 1, 2, 3};
    };
    struct Destination {
        std::uint32_t type = 0;
        std::uint32_t index = 0;
        std::uint32_t mask = 0xF;
    };
    struct Instruction {
        std::uint32_t opcode = 0;
        Destination dst;
        Source src[3];
    };
    std::vector<Instruction> instructions_;
};

}  // namespace platform
