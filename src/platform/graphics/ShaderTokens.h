// The token encoding of Direct3D 8 vertex declarations and vertex shader 1.1 programs, shared by
// the software device's interpreter and our shader assembler.
#pragma once

#include <cstdint>

namespace platform {

// Declarations: a stream selector, then one token per input register or skip; constants the
// shader is given when it is set; extension tokens that carry data for others.
inline constexpr std::uint32_t D3DVSD_TOKEN_NOP = 0;
inline constexpr std::uint32_t D3DVSD_TOKEN_STREAM = 1;
inline constexpr std::uint32_t D3DVSD_TOKEN_STREAMDATA = 2;
inline constexpr std::uint32_t D3DVSD_TOKEN_TESSELLATOR = 3;
inline constexpr std::uint32_t D3DVSD_TOKEN_CONSTMEM = 4;
inline constexpr std::uint32_t D3DVSD_TOKEN_EXT = 5;
inline constexpr std::uint32_t D3DVSD_TOKENTYPESHIFT = 29;
inline constexpr std::uint32_t D3DVSD_DATATYPESHIFT = 16;
inline constexpr std::uint32_t D3DVSD_STREAMNUMBERMASK = 0xFu;
// STREAM with this bit: the tessellator's stream.
inline constexpr std::uint32_t D3DVSD_STREAMTESSBIT = 0x10000000u;
// STREAMDATA with this bit: skip (count << 16) DWORDs of the vertex instead of loading a register.
inline constexpr std::uint32_t D3DVSD_DATALOADTYPEBIT = 0x10000000u;
inline constexpr std::uint32_t D3DVSD_SKIPCOUNTSHIFT = 16;
// CONSTMEM: (count << 25) | first register, then count x 4 floats.
inline constexpr std::uint32_t D3DVSD_CONSTCOUNTSHIFT = 25;
inline constexpr std::uint32_t D3DVSD_CONSTCOUNTMASK = 0xFu;
inline constexpr std::uint32_t D3DVSD_CONSTADDRESSMASK = 0x7Fu;
// EXT: (count << 24) | information, then count DWORDs.
inline constexpr std::uint32_t D3DVSD_EXTCOUNTSHIFT = 24;
inline constexpr std::uint32_t D3DVSD_EXTCOUNTMASK = 0x1Fu;
inline constexpr std::uint32_t kVertexStreams = 16;

enum D3DVSDT_TYPE : std::uint32_t {
    D3DVSDT_FLOAT1 = 0,
    D3DVSDT_FLOAT2 = 1,
    D3DVSDT_FLOAT3 = 2,
    D3DVSDT_FLOAT4 = 3,
    D3DVSDT_D3DCOLOR = 4,  // bytes B, G, R, A read as (R, G, B, A) / 255
    D3DVSDT_UBYTE4 = 5,
    D3DVSDT_SHORT2 = 6,  // two signed 16-bit integers, as (a, b, 0, 1)
    D3DVSDT_SHORT4 = 7,
};

constexpr std::uint32_t D3DVSD_STREAM(std::uint32_t stream) {
    return D3DVSD_TOKEN_STREAM << D3DVSD_TOKENTYPESHIFT | stream;
}
constexpr std::uint32_t D3DVSD_REG(std::uint32_t reg, std::uint32_t type) {
    return D3DVSD_TOKEN_STREAMDATA << D3DVSD_TOKENTYPESHIFT | type << D3DVSD_DATATYPESHIFT | reg;
}
constexpr std::uint32_t D3DVSD_SKIP(std::uint32_t dwords) {
    return D3DVSD_TOKEN_STREAMDATA << D3DVSD_TOKENTYPESHIFT | D3DVSD_DATALOADTYPEBIT |
           dwords << D3DVSD_SKIPCOUNTSHIFT;
}
constexpr std::uint32_t D3DVSD_CONST(std::uint32_t first, std::uint32_t count) {
    return D3DVSD_TOKEN_CONSTMEM << D3DVSD_TOKENTYPESHIFT | count << D3DVSD_CONSTCOUNTSHIFT | first;
}

// Function tokens: an instruction token holds the opcode in its low 16 bits; its destination and
// source parameter tokens follow, each with bit 31 set.
enum D3DSHADER_OPCODE : std::uint32_t {
    D3DSIO_NOP = 0,
    D3DSIO_MOV = 1,
    D3DSIO_ADD = 2,
    D3DSIO_SUB = 3,
    D3DSIO_MAD = 4,
    D3DSIO_MUL = 5,
    D3DSIO_RCP = 6,
    D3DSIO_RSQ = 7,
    D3DSIO_DP3 = 8,
    D3DSIO_DP4 = 9,
    D3DSIO_MIN = 10,
    D3DSIO_MAX = 11,
    D3DSIO_SLT = 12,
    D3DSIO_SGE = 13,
    D3DSIO_EXP = 14,
    D3DSIO_LOG = 15,
    D3DSIO_LIT = 16,
    D3DSIO_DST = 17,
    D3DSIO_FRC = 19,
    D3DSIO_M4x4 = 20,
    D3DSIO_M4x3 = 21,
    D3DSIO_M3x4 = 22,
    D3DSIO_M3x3 = 23,
    D3DSIO_M3x2 = 24,
    D3DSIO_EXPP = 78,
    D3DSIO_LOGP = 79,
    D3DSIO_COMMENT = 0xFFFE,
    D3DSIO_END = 0xFFFF,
};
inline constexpr std::uint32_t D3DSI_OPCODE_MASK = 0x0000FFFFu;
// A comment token carries its length in DWORDs here.
inline constexpr std::uint32_t D3DSI_COMMENTSIZE_SHIFT = 16;
inline constexpr std::uint32_t D3DSI_COMMENTSIZE_MASK = 0x7FFF0000u;

inline constexpr std::uint32_t D3DSP_PARAMETER_BIT = 0x80000000u;
inline constexpr std::uint32_t D3DSP_REGNUM_MASK = 0x000007FFu;
inline constexpr std::uint32_t D3DSP_REGTYPE_SHIFT = 28;
inline constexpr std::uint32_t D3DSP_REGTYPE_MASK = 0x70000000u;
inline constexpr std::uint32_t D3DSP_WRITEMASK_SHIFT = 16;
inline constexpr std::uint32_t D3DSP_WRITEMASK_ALL = 0x000F0000u;
inline constexpr std::uint32_t D3DSP_DSTMOD_MASK = 0x00F00000u;
inline constexpr std::uint32_t D3DSP_DSTSHIFT_MASK = 0x0F000000u;
inline constexpr std::uint32_t D3DSP_SWIZZLE_SHIFT = 16;
inline constexpr std::uint32_t D3DSP_SWIZZLE_MASK = 0x00FF0000u;
inline constexpr std::uint32_t D3DSP_NOSWIZZLE = 0xE4u << D3DSP_SWIZZLE_SHIFT;
inline constexpr std::uint32_t D3DSP_SRCMOD_SHIFT = 24;
inline constexpr std::uint32_t D3DSP_SRCMOD_MASK = 0x0F000000u;
inline constexpr std::uint32_t D3DSPSM_NONE = 0;
inline constexpr std::uint32_t D3DSPSM_NEG = 1;
// A constant source addressed as c[a0.x + register number].
inline constexpr std::uint32_t D3DVS_ADDRMODE_RELATIVE = 0x00002000u;

enum D3DSHADER_PARAM_REGISTER_TYPE : std::uint32_t {
    D3DSPR_TEMP = 0,
    D3DSPR_INPUT = 1,
    D3DSPR_CONST = 2,
    D3DSPR_ADDR = 3,
    D3DSPR_RASTOUT = 4,    // 0 oPos, 1 oFog, 2 oPts
    D3DSPR_ATTROUT = 5,    // oD0, oD1
    D3DSPR_TEXCRDOUT = 6,  // oT0 ...
};

inline constexpr std::uint32_t kVertexShaderTemps = 12;
inline constexpr std::uint32_t kVertexShaderInputs = 16;
inline constexpr std::uint32_t kVertexShaderTexCoords = 8;

}  // namespace platform
