// The vertex shader 1.1 interpreter: each instruction's arithmetic with edge inputs, swizzles,
// masks, negation and relative constants; every output; the programs and declarations it
// refuses; the declaration's streams, skips, types and constants; and the assembler's tokens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ShaderAssembler.h"
#include "platform/graphics/D3D8Types.h"
#include "platform/graphics/ShaderTokens.h"
#include "platform/graphics/SoftVertexShader.h"

namespace {

using platform::ShaderVector;

// A decoded shader together with whether decoding worked. The flag starts false and is set only
// from Decode's result, so a body that failed to assemble looks the same to the caller as one
// Decode refused.
struct Program {
    bool ok = false;
    platform::VertexProgram program;
};

// Puts the version line in front of the body, so callers write instructions only. An assembly
// error is recorded here with its text, but as EXPECT_TRUE does not stop the test, callers have to
// check the ok flag before they run the program.
Program Assemble(const std::string& body) {
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader("vs.1.1\n" + body);
    EXPECT_TRUE(assembly.Ok()) << assembly.ErrorText();
    Program out;
    if (assembly.Ok()) {
        // Decode gets a pointer and no length, so it relies on the end token the assembler
        // appends. The 96 is the number of constant registers, the same as the size of the
        // constants vectors passed to Run below.
        out.ok = out.program.Decode(assembly.tokens.data(), 96);
    }
    return out;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// Equal, both NaN, or within two units in the last place (a library's exp2, log2 or pow may
// round either way; the partial-precision forms differ from the full ones far more).
bool Close(float got, float expected) {
    // These values need their own branch: NaN equals nothing, infinity minus infinity is NaN and
    // would fail the comparison below, and an expected 0 would leave no tolerance at all. With ==
    // a result of -0 passes for 0.
    if (std::isnan(expected) || std::isinf(expected) || expected == 0) {
        return std::isnan(expected) ? std::isnan(got) : got == expected;
    }
    // 2.4e-7 is just over two float steps of 2^-23. For an expected 4 it allows about 9.6e-7, two
    // steps of 4.8e-7. The exp and expp results for 2.5, 5.656854 and 5.656738, differ by about
    // 1.2e-4, so one cannot pass for the other.
    return std::fabs(got - expected) <= std::fabs(expected) * 2.4e-7f;
}

// Each body is assembled, decoded and run on the same inputs and constants, and its result is read
// back from oPos. For example mad gives x = 1 * 2 + 0.25 = 2.25, and dp4 gives 2 + 6 + 1.5 - 4 =
// 5.5 in all four components.
TEST(VertexProgram, InstructionsComputeTheirResults) {
    struct Case {
        const char* body;
        // All four components are compared, including those the body's mask leaves out. These are
        // expected at 0, 0, 0, 1: "mov oPos.xz, v0" gives (1, 0, 3, 1).
        ShaderVector position;
    };
    // 2 ^ 127.9961, the largest power lit takes, as a float.
    const auto mostPower = static_cast<float>(std::pow(2.0, static_cast<double>(127.9961f)));
    // v0 = (1, 2, 3, 4), v1 = (0.25, -0.5, 4, 1), v2 = (0, -4, inf, -inf), v3 = (8, 6, 2.5,
    // -200); c0 = (2, 3, 0.5, -1); c1..c4 a matrix whose row i holds i + 1 in column i;
    // c10 = (7, 8, 9, 10).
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
        // 2 ^ -0.5 and 2 ^ 2.5 with their mantissas cut to 15 bits.
        {"expp oPos, v1.y", {0.5f, 0.5f, 0.70709228515625f, 1}},
        {"expp oPos, v3.z", {4, 0.5f, 5.65673828125f, 1}},
        {"exp oPos, v3.z", {5.656854249f, 5.656854249f, 5.656854249f, 5.656854249f}},
        {"exp oPos, -v0.x", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"exp oPos, v2.w", {0, 0, 0, 0}},
        {"log oPos, v3.x", {3, 3, 3, 3}},
        {"log oPos, v2.y", {2, 2, 2, 2}},  // of the absolute value
        {"log oPos, v3.y", {2.5849625f, 2.5849625f, 2.5849625f, 2.5849625f}},
        {"log oPos, v2.x", {-kInf, -kInf, -kInf, -kInf}},
        {"log oPos, v2.z", {kInf, kInf, kInf, kInf}},
        // Exponent, mantissa, log2 (6) = 2.5849625 cut to 15 bits of mantissa, 1.
        {"logp oPos, v3.y", {2, 1.5f, 2.5849609375f, 1}},
        {"logp oPos, -v2.y", {2, 1, 2, 1}},
        {"logp oPos, v2.x", {-kInf, 1, -kInf, 1}},
        {"rcp oPos, v2.x", {kInf, kInf, kInf, kInf}},
        {"rcp oPos, -v2.x", {kInf, kInf, kInf, kInf}},  // of -0 too
        {"rcp oPos, v2.y", {-0.25f, -0.25f, -0.25f, -0.25f}},
        {"rcp oPos, v2.z", {0, 0, 0, 0}},
        {"rsq oPos, v2.x", {kInf, kInf, kInf, kInf}},
        {"rsq oPos, v2.y", {0.5f, 0.5f, 0.5f, 0.5f}},  // of the absolute value
        {"rsq oPos, v2.z", {0, 0, 0, 0}},
        {"frc oPos, -v1", {0.75f, 0.5f, 0, 0}},
        {"sge oPos, v0, v0", {1, 1, 1, 1}},
        {"slt oPos, v0, v0", {0, 0, 0, 0}},
        {"dst oPos, v0, v1", {1, -1, 3, 1}},
        {"lit oPos, v1.zzzw", {1, 4, 4, 1}},
        {"lit oPos, v1.yzxw", {1, 0, 0, 1}},  // x <= 0: no diffuse, no specular
        {"lit oPos, v1.zyxy", {1, 4, 0, 1}},  // y <= 0: no specular, whatever the power
        {"mov r0, v1\nmov r0.yw, v2.x\nlit oPos, r0", {1, 0.25f, 0, 1}},  // 0 ^ 0 is not taken
        {"mov r0, c0.xzzz\nmov r0.w, v3.w\nlit oPos, r0", {1, 2, mostPower, 1}},  // -200 clamped
        {"m3x2 oPos.xy, v0, c1", {1, 4, 0, 1}},
        {"m3x4 oPos, v0, c1", {1, 4, 9, 0}},
        {"m4x3 oPos, v0, c1", {1, 4, 9, 1}},  // w is not the instruction's to write
        {"nop\nmov oPos, v0", {1, 2, 3, 4}},
        {"m4x4 oPos, v0, c1", {1, 4, 9, 16}},
        {"m4x3 oPos.xyz, v0, c1", {1, 4, 9, 1}},
        {"m3x3 oPos.xyz, v0, c1", {1, 4, 9, 1}},
        {"mov a0.x, c0.y\nmov oPos, c[a0.x + 7]", {7, 8, 9, 10}},
        {"mov a0.x, v1.y\nmov oPos, c[a0.x + 11]", {7, 8, 9, 10}},  // -0.5 floors to -1
        {"mov a0.x, c0.w\nmov oPos, c[a0.x]", {0, 0, 0, 0}},        // below c0 reads zero
        {"mov r3, v0\nadd r3.w, r3.w, r3.w\nmov oPos, r3", {1, 2, 3, 8}},
    };
    // One entry for each register that Decode was told exists. A shorter vector would not cover
    // every constant a decoded program may name.
    std::vector<ShaderVector> constants(96, ShaderVector{0, 0, 0, 0});
    constants[0] = {2, 3, 0.5f, -1};
    for (int i = 0; i < 4; ++i) {
        // Gives c1 = (1, 0, 0, 0), c2 = (0, 2, 0, 0), c3 = (0, 0, 3, 0) and c4 = (0, 0, 0, 4). Row
        // i thus picks component i of v0 and scales it, so m4x4 yields (1, 4, 9, 16), and m3x4
        // yields 0 in w because a three-component product misses the 4 in c4.
        constants[1 + i][i] = static_cast<float>(i + 1);
    }
    constants[10] = {7, 8, 9, 10};
    ShaderVector inputs[platform::kVertexShaderInputs] = {};
    inputs[0] = {1, 2, 3, 4};
    inputs[1] = {0.25f, -0.5f, 4, 1};
    // The edge inputs for rcp, rsq, log and exp: a zero, whose negation is -0, a negative number
    // and both infinities.
    inputs[2] = {0, -4, kInf, -kInf};
    inputs[3] = {8, 6, 2.5f, -200};
    for (const Case& c : cases) {
        Program p = Assemble(c.body);
        // Stops the whole test, as there is no decoded program to run. The wrong results reported
        // below do not stop it.
        ASSERT_TRUE(p.ok) << c.body;
        // Made anew for each case, so that components a body does not write show their starting
        // values and not the previous case's results.
        platform::ShaderOutputs out;
        p.program.Run(inputs, constants, out);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(Close(out.position[k], c.position[k]))
                << c.body << " component " << k << ": " << out.position[k] << ", not "
                << c.position[k];
        }
    }
}

// Writes position, fog, point size, both colours and all eight texture coordinate sets in one
// program, then checks that each value arrived in its own output. A register mapped to the wrong
// field would show as another output's value.
TEST(VertexProgram, EveryOutputRegisterIsWritten) {
    std::string body =
        "mov oPos, v0\nmov oFog.x, v1.x\nmov oPts.x, v1.y\nmov oD0, v1\nmov oD1.xyz, v0.zyx\n";
    for (int i = 0; i < 8; ++i) {
        // Each set adds a different constant to the same input. For oT3 that is (1, 2) + (30, 1) =
        // (31, 3).
        body += "add oT" + std::to_string(i) + ".xy, v0, c" + std::to_string(i) + "\n";
    }
    Program p = Assemble(body);
    ASSERT_TRUE(p.ok);
    std::vector<ShaderVector> constants(96, ShaderVector{0, 0, 0, 0});
    for (int i = 0; i < 8; ++i) {
        // The x values 0, 10, ... 70 differ, so two texture coordinate sets that were swapped
        // could not pass.
        constants[i] = {10.0f * static_cast<float>(i), 1, 0, 0};
    }
    ShaderVector inputs[platform::kVertexShaderInputs] = {};
    inputs[0] = {1, 2, 3, 4};
    inputs[1] = {0.25f, 0.5f, 0.75f, 1};
    platform::ShaderOutputs out;
    p.program.Run(inputs, constants, out);
    EXPECT_EQ(out.position, (ShaderVector{1, 2, 3, 4}));
    // Only x of the fog and point size registers is written, so only x is checked. Exact
    // comparison works here because the moves and adds give values a float holds exactly.
    EXPECT_EQ(out.fog[0], 0.25f);
    EXPECT_EQ(out.pointSize[0], 0.5f);
    EXPECT_EQ(out.diffuse, (ShaderVector{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(out.specular, (ShaderVector{3, 2, 1, 0}));  // w left at 0
    for (int i = 0; i < 8; ++i) {
        // The mask .xy leaves z and w at 0. Unlike oPos, these outputs do not start with 1 in w.
        EXPECT_EQ(out.texCoords[i], (ShaderVector{1 + 10.0f * static_cast<float>(i), 3, 0, 0}))
            << "oT" << i;
    }
}

// The tokens are spelled out by hand because the assembler turns down some of these programs
// itself, such as lrp and r12, and Decode would not get to see them.
TEST(VertexProgram, StreamsItCannotRunAreRefused) {
    using namespace platform;
    const std::uint32_t mov = D3DSIO_MOV;
    // The low digits are the register number and the F is the write mask of all four components.
    // That is why 0xC00F0003 below names raster output 3, and why oT0.xy in the assembler's test
    // has a 3 in the mask's place.
    const std::uint32_t oPos = 0xC00F0000u;
    // E4 is the unchanged swizzle: two bits per component with x lowest, 11 10 01 00 in binary,
    // read as w, z, y, x. The v0.w of the assembler's test has FF there, w four times.
    const std::uint32_t v0 = 0x90E40000u;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> tokens;
    };
    // The cases vary a short program around one bad token or a missing one. In the m4x4 case the
    // matrix starts at c93 (0x5D) and needs four rows, c93 to c96, one past the last. The comment
    // case claims five words where two are left.
    const Case cases[] = {
        {"a pixel shader version", {0xFFFF0101u, mov, oPos, v0, D3DVS_END}},
        {"version 2.0", {0xFFFE0200u, mov, oPos, v0, D3DVS_END}},
        {"a pixel-shader instruction (lrp)", {D3DVS_VERSION_1_1, 18, oPos, v0, v0, v0, D3DVS_END}},
        {"a missing source", {D3DVS_VERSION_1_1, mov, oPos, D3DVS_END}},
        {"a fourth raster output", {D3DVS_VERSION_1_1, mov, 0xC00F0003u, v0, D3DVS_END}},
        {"oD2", {D3DVS_VERSION_1_1, mov, 0xD00F0002u, v0, D3DVS_END}},
        {"oT8", {D3DVS_VERSION_1_1, mov, 0xE00F0008u, v0, D3DVS_END}},
        {"an output read", {D3DVS_VERSION_1_1, mov, oPos, 0xD0E40000u, D3DVS_END}},
        {"v16", {D3DVS_VERSION_1_1, mov, oPos, 0x90E40010u, D3DVS_END}},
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
        // Only the case without an end token is this long. Its zeros are no-ops, and the version
        // has to be put in front, or the stream would be refused for its first word and not for
        // its missing end. With no length to go by, Decode has to give up by itself.
        if (tokens.size() > 65536) {
            tokens[0] = D3DVS_VERSION_1_1;
        }
        VertexProgram program;
        EXPECT_FALSE(program.Decode(tokens.data(), 96)) << c.what;
    }
    // The counterpart that must be accepted: 0x0001FFFE is a comment of one word, so 0x12345678
    // has to be stepped over and not read as an instruction.
    const std::uint32_t commented[] = {D3DVS_VERSION_1_1, 0x0001FFFEu, 0x12345678u, mov, oPos, v0,
                                       D3DVS_END};
    VertexProgram program;
    EXPECT_TRUE(program.Decode(commented, 96));
}

TEST(VertexDeclaration, MapsRegistersAndRefusesWhatItCannotLoad) {
    using namespace platform;
    // One packed vertex in stream 0: position at byte 0, weight at 12, colour at 16, texture
    // coordinates at 20. Register 3 is left out on purpose, to check what an unloaded input holds.
    const std::uint32_t skinned[] = {D3DVSD_STREAM(0),
                                     D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                     D3DVSD_REG(1, D3DVSDT_FLOAT1),
                                     D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                     D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                     D3DVSD_END};
    VertexDeclaration declaration;
    ASSERT_TRUE(declaration.Parse(skinned, 96));
    // 12 + 4 + 4 + 8 bytes.
    EXPECT_EQ(declaration.Size(0), 28u);
    // A bit mask and not a count: bit 0 stands for stream 0. The next declaration test, using
    // streams 0 and 2, expects 0b101.
    EXPECT_EQ(declaration.Streams(), 1u);
    const float position[3] = {1, 2, 3};
    const float weight = 0.75f;
    const std::uint8_t colour[4] = {0x33, 0x66, 0x99, 0xFF};  // bytes B, G, R, A
    const float uv[2] = {0.5f, 0.25f};
    std::uint8_t vertex[28];
    // The fields are copied to their byte offsets, which keeps the layout independent of any
    // padding a struct might have.
    std::memcpy(vertex, position, 12);
    std::memcpy(vertex + 12, &weight, 4);
    std::memcpy(vertex + 16, colour, 4);
    std::memcpy(vertex + 20, uv, 8);
    // The other stream pointers are null, which is enough as the declaration names stream 0 alone.
    const std::uint8_t* streams[kVertexStreams] = {vertex};
    ShaderVector inputs[kVertexShaderInputs];
    declaration.Load(streams, inputs);
    // A type with fewer than four values is filled up from (0, 0, 0, 1): FLOAT3 gets w = 1, FLOAT1
    // also y = z = 0.
    EXPECT_EQ(inputs[0], (ShaderVector{1, 2, 3, 1}));
    EXPECT_EQ(inputs[1], (ShaderVector{0.75f, 0, 0, 1}));
    // The colour is scaled to 0..1 and reordered: red comes from the third byte, 0x99, and blue
    // from the first, 0x33.
    EXPECT_EQ(inputs[2], (ShaderVector{0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1}));
    EXPECT_EQ(inputs[3], (ShaderVector{0, 0, 0, 1}));
    EXPECT_EQ(inputs[4], (ShaderVector{0.5f, 0.25f, 0, 1}));

    struct Case {
        const char* what;
        std::vector<std::uint32_t> tokens;
    };
    // The constants case asks for c94 to c96 and carries all twelve data words, so it is the range
    // that is refused and not a stream cut short.
    const Case refused[] = {
        {"the tessellator's stream", {D3DVSD_STREAM(0) | 0x10000000u, D3DVSD_END}},
        {"a tessellator token", {D3DVSD_STREAM(0), 0x60000000u, D3DVSD_END}},
        {"no stream", {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END}},
        {"a type past SHORT4", {D3DVSD_STREAM(0), D3DVSD_REG(0, 8), D3DVSD_END}},
        {"a register loaded twice",
         {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_STREAM(1),
          D3DVSD_REG(0, D3DVSDT_FLOAT1), D3DVSD_END}},
        {"v16", {D3DVSD_STREAM(0), D3DVSD_REG(16, D3DVSDT_FLOAT1), D3DVSD_END}},
        {"constants past c95",
         {D3DVSD_CONST(94, 3), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, D3DVSD_END}},
        {"a token of type 6", {D3DVSD_STREAM(0), 0xC0000000u, D3DVSD_END}},
    };
    for (const Case& c : refused) {
        // Parses into the object that already holds the valid declaration above, so an earlier
        // success must not make a bad stream pass.
        EXPECT_FALSE(declaration.Parse(c.tokens.data(), 96)) << c.what;
    }
}

// The float's bit pattern as a token. Declarations carry constants as raw words, so a numeric
// conversion would be wrong: 1.0f has to become 0x3F800000, not 1.
std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST(VertexDeclaration, ReadsStreamsSkipsEveryTypeAndItsConstants) {
    using namespace platform;
    // Stream 2: a skipped word, FLOAT4, SHORT2; stream 0: UBYTE4, SHORT4, a skipped word,
    // FLOAT2; constants c5 and c6 in between, after a no-op and an extension of two words.
    const std::uint32_t tokens[] = {D3DVSD_STREAM(2),
                                    D3DVSD_SKIP(1),
                                    D3DVSD_REG(3, D3DVSDT_FLOAT4),
                                    D3DVSD_REG(7, D3DVSDT_SHORT2),
                                    0,
                                    0xA2000000u,  // an extension: two words follow
                                    0x12345678u,
                                    0x9ABCDEF0u,
                                    D3DVSD_CONST(5, 2),
                                    Bits(1),
                                    Bits(2),
                                    Bits(3),
                                    Bits(4),
                                    Bits(-1),
                                    Bits(0.5f),
                                    0xFFFFFFFFu,  // data, not the end
                                    Bits(0),
                                    D3DVSD_STREAM(0),
                                    D3DVSD_REG(9, D3DVSDT_UBYTE4),
                                    D3DVSD_REG(15, D3DVSDT_SHORT4),
                                    D3DVSD_SKIP(1),
                                    D3DVSD_REG(0, D3DVSDT_FLOAT2),
                                    D3DVSD_END};
    VertexDeclaration declaration;
    ASSERT_TRUE(declaration.Parse(tokens, 96));
    // Bits 2 and 0, though stream 2 comes first in the declaration.
    EXPECT_EQ(declaration.Streams(), 0b101u);
    // Skipped words count towards the size: one word, FLOAT4, SHORT2.
    EXPECT_EQ(declaration.Size(2), 4u + 16 + 4);
    EXPECT_EQ(declaration.Size(0), 4u + 8 + 4 + 8);
    EXPECT_EQ(declaration.Size(1), 0u);
    // One entry for each constant token, holding its first register and its values; the two
    // registers c5 and c6 share one.
    ASSERT_EQ(declaration.Constants().size(), 1u);
    EXPECT_EQ(declaration.Constants()[0].first, 5u);
    ASSERT_EQ(declaration.Constants()[0].values.size(), 2u);
    EXPECT_EQ(declaration.Constants()[0].values[0], (ShaderVector{1, 2, 3, 4}));
    // Compared as bits because this pattern is a NaN as a float, and would not equal even itself.
    // It sits in z of c6.
    EXPECT_EQ(Bits(declaration.Constants()[0].values[1][2]), 0xFFFFFFFFu);

    std::uint8_t second[24] = {};
    const float four[4] = {-1.5f, 2, 0, 8};
    const std::int16_t pair[2] = {-32768, 1234};
    // Offset 4 passes the skipped word; the SHORT2 follows the FLOAT4 at 4 + 16 = 20.
    std::memcpy(second + 4, four, 16);
    std::memcpy(second + 20, pair, 4);
    std::uint8_t first[24] = {};
    const std::uint8_t bytes[4] = {0, 7, 128, 255};
    const std::int16_t quad[4] = {-1, 2, -300, 32767};
    const float uv[2] = {0.25f, 0.75f};
    std::memcpy(first, bytes, 4);
    std::memcpy(first + 4, quad, 8);
    // 16 = UBYTE4 (4) + SHORT4 (8) + the skipped word (4).
    std::memcpy(first + 16, uv, 8);
    // The array is indexed by stream number, so stream 1, which the declaration does not use,
    // needs a null to hold its place.
    const std::uint8_t* streams[kVertexStreams] = {first, nullptr, second};
    ShaderVector inputs[kVertexShaderInputs];
    declaration.Load(streams, inputs);
    EXPECT_EQ(inputs[3], (ShaderVector{-1.5f, 2, 0, 8}));
    // Shorts keep their integer values, with no scaling to -1..1.
    EXPECT_EQ(inputs[7], (ShaderVector{-32768, 1234, 0, 1}));
    // Bytes stay 0 to 255 in memory order, unlike the colour type, which is scaled and has red and
    // blue exchanged.
    EXPECT_EQ(inputs[9], (ShaderVector{0, 7, 128, 255}));
    EXPECT_EQ(inputs[15], (ShaderVector{-1, 2, -300, 32767}));
    EXPECT_EQ(inputs[0], (ShaderVector{0.25f, 0.75f, 0, 1}));
    // No token loads register 1, so it keeps the default, as register 3 does in the test above.
    EXPECT_EQ(inputs[1], (ShaderVector{0, 0, 0, 1}));
}

TEST(ShaderAssembler, WritesTheTokensOfEachOperandForm) {
    // Covers a trailing comment, a constant relative to a0, a negated source, a single-component
    // swizzle and partial masks.
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader(
        "vs.1.1 ; skinning\n"
        "m4x3 r0.xyz, v0, c[a0.x + 9]\n"
        "mad oD0.xyz, -c8.xyz, r6.x, c7\n"
        "mov oT0.xy, v4\n");
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    // The first token is the version, then each instruction is its opcode, the destination and the
    // sources. In 0xA0E42009 the 9 is the constant's number and the 2000 marks it as relative to
    // a0. In 0xA1A40008 the 1 after the A is the negation, and A4 is the swizzle .xyz with z
    // repeated for w.
    const std::vector<std::uint32_t> expected = {
        0xFFFE0101u, 21,          0x80070000u, 0x90E40000u, 0xA0E42009u, 4,           0xD0070000u,
        0xA1A40008u, 0x80000006u, 0xA0E40007u, 1,           0xE0030000u, 0x90E40004u, 0x0000FFFFu};
    EXPECT_EQ(assembly.tokens, expected);

    // The remaining opcodes and outputs. Fog and point size are numbers 1 and 2 of the same
    // register type as oPos, and nop is a lone 0 with no operands.
    const vsasm::ShaderAssembly more = vsasm::AssembleShader(
        "vs.1.1\n"
        "exp r0, v0.w\n"
        "log r1, v0\n"
        "logp r2, v0\n"
        "dst r4, v0, v1\n"
        "m3x2 r5.xy, v0, c0\n"
        "m3x4 r6, v0, c0\n"
        "nop\n"
        "mov oFog.x, r0\n"
        "mov oPts.x, r0\n"
        "mov oD1, r0\n"
        "mov oT7, r0\n");
    ASSERT_TRUE(more.Ok()) << more.ErrorText();
    const std::vector<std::uint32_t> moreExpected = {
        0xFFFE0101u, 14,          0x800F0000u, 0x90FF0000u, 15,          0x800F0001u,
        0x90E40000u, 79,          0x800F0002u, 0x90E40000u, 17,          0x800F0004u,
        0x90E40000u, 0x90E40001u, 24,          0x80030005u, 0x90E40000u, 0xA0E40000u,
        22,          0x800F0006u, 0x90E40000u, 0xA0E40000u, 0,           1,
        0xC0010001u, 0x80E40000u, 1,           0xC0010002u, 0x80E40000u, 1,
        0xD00F0001u, 0x80E40000u, 1,           0xE00F0007u, 0x80E40000u, 0x0000FFFFu};
    EXPECT_EQ(more.tokens, moreExpected);

    // Each source breaks one rule, and most are otherwise well formed. Those without a remark give
    // an operand to nop, a third operand to mov, an unknown component letter, an address register
    // other than a0, and a temporary register past r11.
    const char* wrong[] = {
        "mov r0, v0",                  // no version
        "vs.1.1\nlrp r0, v0, v1, v2",  // not a vertex-shader instruction
        "vs.1.1\nadd a0.x, v0, v0",    // a0 is written by mov alone
        "vs.1.1\nmov a0.xy, v0",       // and in x alone
        "vs.1.1\nnop r0",
        "vs.1.1\nmov r0, v0, v1",
        "vs.1.1\nmov v0, r0",     // inputs are not written
        "vs.1.1\nmov r0.yx, v0",  // masks go in order
        "vs.1.1\nmov r0, v0.xq",
        "vs.1.1\nmov r0, c[a1.x + 2]",
        "vs.1.1\nmov r0, r12",
    };
    for (const char* source : wrong) {
        // Only the refusal is checked, not the wording of the error, so messages can change
        // freely.
        EXPECT_FALSE(vsasm::AssembleShader(source).Ok()) << source;
    }
}

}  // namespace
