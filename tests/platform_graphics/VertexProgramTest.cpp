// The vertex shader 1.1 interpreter: each instruction's arithmetic, swizzles, masks, negation
// and relative constants; the programs and declarations it refuses; and the assembler's tokens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ShaderAssembler.h"
#include "platform/graphics/D3D8Types.h"
#include "platform/graphics/ShaderTokens.h"
#include "platform/graphics/SoftVertexShader.h"

namespace {

using platform::ShaderVector;

// ok stays false both when the assembler rejects the source and when Decode refuses its tokens, so
// one check on it covers both before the program is run.
struct Program {
    bool ok = false;
    platform::VertexProgram program;
};

// Prepends the version line, so the bodies hold instructions alone. A source that does not
// assemble is reported with EXPECT, since a fatal ASSERT needs a function returning void; the
// caller then sees ok as false. The 96 is the number of constant registers the program may
// address, c0 to c95.
Program Assemble(const std::string& body) {
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader("vs.1.1\n" + body);
    EXPECT_TRUE(assembly.Ok()) << assembly.ErrorText();
    Program out;
    if (assembly.Ok()) {
        out.ok = out.program.Decode(assembly.tokens.data(), 96);
    }
    return out;
}

// The expected vectors can be worked out by hand from the registers listed below. dp3 gives 1*2 +
// 2*3 + 3*0.5 = 9.5 and dp4 adds 4*-1 to reach 5.5. expp splits -0.5 into floor -1 and fraction
// 0.5, giving 2^-1, 0.5, 2^-0.5 and 1. Components outside a write mask come out as 0, 0, 0, 1,
// which the oPos.xz case shows in y and w.
TEST(VertexProgram, InstructionsComputeTheirResults) {
    struct Case {
        const char* body;
        ShaderVector position;
    };
    // v0 = (1, 2, 3, 4), v1 = (0.25, -0.5, 4, 1); c0 = (2, 3, 0.5, -1); c1..c4 a matrix whose
    // row i holds i + 1 in column i; c10 = (7, 8, 9, 10).
    const Case cases[] = {
        {"mov oPos, v0", {1, 2, 3, 4}},
        {"mov oPos, v0.wzyx", {4, 3, 2, 1}},
        {"mov oPos, -v0.y", {-2, -2, -2, -2}},
        {"mov oPos.xz, v0", {1, 0, 3, 1}},
        {"add oPos, v0, c0", {3, 5, 3.5f, 3}},
        {"sub oPos, v0, c0", {-1, -1, 2.5f, 5}},
        {"mul oPos, v0, c0", {2, 6, 1.5f, -4}},
        {"mad oPos, v0, c0, v1", {2.25f, 5.5f, 5.5f, -3}},
        {"dp3 oPos, v0, c0", {9.5f, 9.5f, 9.5f, 9.5f}},
        {"dp4 oPos, v0, c0", {5.5f, 5.5f, 5.5f, 5.5f}},
        {"min oPos, v0, c0", {1, 2, 0.5f, -1}},
        {"max oPos, v0, c0", {2, 3, 3, 4}},
        {"slt oPos, v0, c0", {1, 1, 0, 0}},
        {"sge oPos, v0, c0", {0, 0, 1, 1}},
        {"rcp oPos, v1.x", {4, 4, 4, 4}},
        {"rsq oPos, v1.z", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"frc oPos, v1", {0.25f, 0.5f, 0, 0}},
        {"expp oPos, v1.y", {0.5f, 0.5f, std::exp2(-0.5f), 1}},
        {"lit oPos, v1.zzzw", {1, 4, 4, 1}},
        {"m4x4 oPos, v0, c1", {1, 4, 9, 16}},
        {"m4x3 oPos.xyz, v0, c1", {1, 4, 9, 1}},
        {"m3x3 oPos.xyz, v0, c1", {1, 4, 9, 1}},
        {"mov a0.x, c0.y\nmov oPos, c[a0.x + 7]", {7, 8, 9, 10}},
        {"mov a0.x, v1.y\nmov oPos, c[a0.x + 11]", {7, 8, 9, 10}},  // -0.5 floors to -1
        {"mov a0.x, c0.w\nmov oPos, c[a0.x]", {0, 0, 0, 0}},        // below c0 reads zero
        {"mov r3, v0\nadd r3.w, r3.w, r3.w\nmov oPos, r3", {1, 2, 3, 8}},
    };
    std::vector<ShaderVector> constants(96, ShaderVector{0, 0, 0, 0});
    constants[0] = {2, 3, 0.5f, -1};
    // Each row has one non-zero entry, so m4x4 scales v0 by component: 1*1, 2*2, 3*3, 4*4.
    for (int i = 0; i < 4; ++i) {
        constants[1 + i][i] = static_cast<float>(i + 1);
    }
    // Two relative reads must land on c10: c0.y = 3 plus 7, and v1.y = -0.5, floored to -1, plus
    // 11. Truncating -0.5 to 0 would read c11, which is zero.
    constants[10] = {7, 8, 9, 10};
    ShaderVector inputs[platform::kVertexShaderInputs] = {};
    inputs[0] = {1, 2, 3, 4};
    inputs[1] = {0.25f, -0.5f, 4, 1};
    for (const Case& c : cases) {
        Program p = Assemble(c.body);
        ASSERT_TRUE(p.ok) << c.body;
        // Made anew for each case, so components that a mask leaves alone show the defaults and
        // not the previous case's result.
        platform::ShaderOutputs out;
        p.program.Run(inputs, constants, out);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(out.position[k], c.position[k]) << c.body << " component " << k;
        }
    }
}

// The streams are raw tokens, as the assembler itself rejects some of these forms, such as r12.
// c96 is one past the last constant, and m4x4 starting at c93 (0x5D) would read up to c96. The
// comment token 0x0005FFFE claims five tokens where only two follow.
TEST(VertexProgram, StreamsItCannotRunAreRefused) {
    using namespace platform;
    const std::uint32_t mov = D3DSIO_MOV;
    // In a destination token the low bits hold the register number, bits 16 to 19 the write mask
    // (F is xyzw) and bits 28 to 30 the register type.
    const std::uint32_t oPos = 0xC00F0000u;
    // In a source token E4 is the plain swizzle xyzw, two bits per component with x lowest: 0, 1,
    // 2, 3.
    const std::uint32_t v0 = 0x90E40000u;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> tokens;
    };
    const Case cases[] = {
        {"a pixel shader version", {0xFFFF0101u, mov, oPos, v0, D3DVS_END}},
        {"version 2.0", {0xFFFE0200u, mov, oPos, v0, D3DVS_END}},
        {"an unknown instruction (log)", {D3DVS_VERSION_1_1, 15, oPos, v0, D3DVS_END}},
        {"a missing source", {D3DVS_VERSION_1_1, mov, oPos, D3DVS_END}},
        {"oFog", {D3DVS_VERSION_1_1, mov, 0xC00F0001u, v0, D3DVS_END}},
        {"oD1", {D3DVS_VERSION_1_1, mov, 0xD00F0001u, v0, D3DVS_END}},
        {"oT1", {D3DVS_VERSION_1_1, mov, 0xE00F0001u, v0, D3DVS_END}},
        {"r12", {D3DVS_VERSION_1_1, mov, 0x800F000Cu, v0, D3DVS_END}},
        {"c96", {D3DVS_VERSION_1_1, mov, oPos, 0xA0E40060u, D3DVS_END}},
        {"m4x4 reading past c95",
         {D3DVS_VERSION_1_1, D3DSIO_M4x4, oPos, v0, 0xA0E4005Du, D3DVS_END}},
        {"a saturated destination", {D3DVS_VERSION_1_1, mov, oPos | 0x00100000u, v0, D3DVS_END}},
        {"an absolute-value source", {D3DVS_VERSION_1_1, mov, oPos, v0 | 0x0B000000u, D3DVS_END}},
        {"an input addressed by a0", {D3DVS_VERSION_1_1, mov, oPos, v0 | 0x2000u, D3DVS_END}},
        {"a0 written by add", {D3DVS_VERSION_1_1, D3DSIO_ADD, 0xB0010000u, v0, v0, D3DVS_END}},
        {"a comment past the end token", {D3DVS_VERSION_1_1, 0x0005FFFEu, mov, D3DVS_END}},
        {"no end token", std::vector<std::uint32_t>(65537, 0)},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> tokens = c.tokens;
        // The oversized case is all zeros and gets a valid version here; otherwise its first token
        // would be reason enough to refuse it. Decode is given no length, so it has to give up by
        // itself within these tokens.
        if (tokens.size() > 65536) {
            tokens[0] = D3DVS_VERSION_1_1;
        }
        VertexProgram program;
        EXPECT_FALSE(program.Decode(tokens.data(), 96)) << c.what;
    }
    // The comment token carries its length, 1, in the high word, so 0x12345678 must be skipped and
    // not taken for an instruction.
    const std::uint32_t commented[] = {D3DVS_VERSION_1_1, 0x0001FFFEu, 0x12345678u, mov, oPos, v0,
                                       D3DVS_END};
    VertexProgram program;
    EXPECT_TRUE(program.Decode(commented, 96));
}

TEST(VertexDeclaration, MapsRegistersAndRefusesWhatItCannotLoad) {
    using namespace platform;
    // Register 3 is left out and takes no room in the vertex: the elements lie at offsets 0, 12,
    // 16 and 20, 28 bytes in all.
    const std::uint32_t skinned[] = {D3DVSD_STREAM(0),
                                     D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                     D3DVSD_REG(1, D3DVSDT_FLOAT1),
                                     D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                     D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                     D3DVSD_END};
    VertexDeclaration declaration;
    ASSERT_TRUE(declaration.Parse(skinned));
    EXPECT_EQ(declaration.Size(), 28u);
    const float position[3] = {1, 2, 3};
    const float weight = 0.75f;
    const std::uint8_t colour[4] = {0x33, 0x66, 0x99, 0xFF};  // bytes B, G, R, A
    const float uv[2] = {0.5f, 0.25f};
    std::uint8_t vertex[28];
    std::memcpy(vertex, position, 12);
    std::memcpy(vertex + 12, &weight, 4);
    std::memcpy(vertex + 16, colour, 4);
    std::memcpy(vertex + 20, uv, 8);
    ShaderVector inputs[kVertexShaderInputs];
    declaration.Load(vertex, inputs);
    // Components a format lacks are filled from (0, 0, 0, 1), and register 3, which has no
    // element, gets that whole vector. The colour's third byte, red, has to land in x.
    EXPECT_EQ(inputs[0], (ShaderVector{1, 2, 3, 1}));
    EXPECT_EQ(inputs[1], (ShaderVector{0.75f, 0, 0, 1}));
    EXPECT_EQ(inputs[2], (ShaderVector{0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1}));
    EXPECT_EQ(inputs[3], (ShaderVector{0, 0, 0, 1}));
    EXPECT_EQ(inputs[4], (ShaderVector{0.5f, 0.25f, 0, 1}));

    struct Case {
        const char* what;
        std::vector<std::uint32_t> tokens;
    };
    const Case refused[] = {
        {"stream 1", {D3DVSD_STREAM(1), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END}},
        {"no stream", {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END}},
        {"a short2 register", {D3DVSD_STREAM(0), D3DVSD_REG(0, 6), D3DVSD_END}},
        {"a register loaded twice",
         {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT1),
          D3DVSD_END}},
        {"a constant-memory token", {D3DVSD_STREAM(0), 0x80000000u, D3DVSD_END}},
    };
    // The same object has already parsed a valid declaration, so a refusal must be reported even
    // when an earlier layout was accepted.
    for (const Case& c : refused) {
        EXPECT_FALSE(declaration.Parse(c.tokens.data())) << c.what;
    }
}

TEST(ShaderAssembler, WritesTheTokensOfEachOperandForm) {
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader(
        "vs.1.1 ; skinning\n"
        "m4x3 r0.xyz, v0, c[a0.x + 9]\n"
        "mad oD0.xyz, -c8.xyz, r6.x, c7\n"
        "mov oT0.xy, v4\n");
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    // Here 0x2000 in A0E42009 marks the a0-relative constant, and the 1 in A1A40008 the negation.
    // A short swizzle repeats its last component: .xyz becomes xyzz (A4) and .x becomes xxxx (00).
    const std::vector<std::uint32_t> expected = {
        0xFFFE0101u, 21,          0x80070000u, 0x90E40000u, 0xA0E42009u, 4,           0xD0070000u,
        0xA1A40008u, 0x80000006u, 0xA0E40007u, 1,           0xE0030000u, 0x90E40004u, 0x0000FFFFu};
    EXPECT_EQ(assembly.tokens, expected);

    const char* wrong[] = {
        "mov r0, v0",          // no version
        "vs.1.1\nlog r0, v0",  // not an instruction it knows
        "vs.1.1\nmov r0, v0, v1",
        "vs.1.1\nmov v0, r0",     // inputs are not written
        "vs.1.1\nmov r0.yx, v0",  // masks go in order
        "vs.1.1\nmov r0, v0.xq",
        "vs.1.1\nmov r0, c[a1.x + 2]",
        "vs.1.1\nmov r0, r12",
    };
    for (const char* source : wrong) {
        EXPECT_FALSE(vsasm::AssembleShader(source).Ok()) << source;
    }
}

}  // namespace
