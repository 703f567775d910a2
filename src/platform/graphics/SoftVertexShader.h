// Vertex shader 1.1 programs as the software device runs them: a declaration that maps the
// vertex bytes of stream 0 to the input registers, and an interpreter of the instructions and
// registers that our skinning shaders use. A declaration or program outside that set is refused
// when the shader is created, so a created shader always runs. Every operation is one IEEE
// single-precision step in a fixed order, so results are the same on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

using ShaderVector = std::array<float, 4>;

class VertexDeclaration {
public:
    // False for tokens other than stream 0, register loads of the FLOAT1 to 4, D3DCOLOR and
    // UBYTE4 types and skips, or for a register loaded twice; the end token must be there.
    bool Parse(const std::uint32_t* tokens);
    // Bytes of a vertex.
    std::uint32_t Size() const { return size_; }
    // The input registers of one vertex; undeclared ones are (0, 0, 0, 1).
    void Load(const std::uint8_t* vertex, ShaderVector* inputs) const;

private:
    struct Element {
        std::uint32_t reg;
        std::uint32_t type;
        std::uint32_t offset;
    };
    std::vector<Element> elements_;
    std::uint32_t size_ = 0;
};

struct ShaderOutputs {
    ShaderVector position{0, 0, 0, 1};
    ShaderVector diffuse{1, 1, 1, 1};
    ShaderVector texCoord{0, 0, 0, 0};
};

class VertexProgram {
public:
    // False for a version other than 1.0 or 1.1, an instruction or register it cannot run, a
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
