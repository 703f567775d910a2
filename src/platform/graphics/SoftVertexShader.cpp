/*
 * Checks a token stream once and then interprets it for each vertex. Decode turns the tokens into
 * instruction records and refuses any register, modifier or operand count that Run couldn't
 * handle, so Run indexes temporaries, inputs and outputs without checks and lets its default cases
 * stand for the one kind left over. Only relative constants are checked while running, since their
 * index depends on the address register. Each instruction reads its sources through swizzle and
 * negation, computes four components, and stores those in its write mask.
 */
#include "platform/graphics/SoftVertexShader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/graphics/D3D8Types.h"
#include "platform/graphics/ShaderTokens.h"

namespace platform {
namespace {

// The token pointer comes without a length, so this bounds the search for the end token; a stream
// with none among its first 65536 tokens is refused.
constexpr std::uint32_t kTokenLimit = 65536;

// Operand counts of the vs.1.1 instructions; -1 for any other opcode.
int SourceCount(std::uint32_t opcode) {
    switch (opcode) {
        case D3DSIO_MOV:
        case D3DSIO_RCP:
        case D3DSIO_RSQ:
        case D3DSIO_EXP:
        case D3DSIO_LOG:
        case D3DSIO_FRC:
        case D3DSIO_LIT:
        case D3DSIO_EXPP:
        case D3DSIO_LOGP:
            return 1;
        case D3DSIO_ADD:
        case D3DSIO_SUB:
        case D3DSIO_MUL:
        case D3DSIO_DP3:
        case D3DSIO_DP4:
        case D3DSIO_MIN:
        case D3DSIO_MAX:
        case D3DSIO_SLT:
        case D3DSIO_SGE:
        case D3DSIO_DST:
        case D3DSIO_M4x4:
        case D3DSIO_M4x3:
        case D3DSIO_M3x4:
        case D3DSIO_M3x3:
        case D3DSIO_M3x2:
            return 2;
        case D3DSIO_MAD:
            return 3;
        default:
            return -1;
    }
}

// Constant rows a matrix instruction reads from its second source, one component of the
// result each.
std::uint32_t MatrixRows(std::uint32_t opcode) {
    switch (opcode) {
        case D3DSIO_M4x4:
        case D3DSIO_M3x4:
            return 4;
        case D3DSIO_M4x3:
        case D3DSIO_M3x3:
            return 3;
        case D3DSIO_M3x2:
            return 2;
        default:
            return 1;
    }
}

bool IsMatrix(std::uint32_t opcode) {
    // Relies on the five matrix opcodes being consecutive, from M4x4 to M3x2.
    return opcode >= D3DSIO_M4x4 && opcode <= D3DSIO_M3x2;
}

bool ReadsThreeComponents(std::uint32_t opcode) {
    // The first digit of the name is the width of each dot product, the second the number of rows:
    // M3x4 takes four three-component products, M4x3 three four-component ones.
    return opcode == D3DSIO_M3x4 || opcode == D3DSIO_M3x3 || opcode == D3DSIO_M3x2;
}

// The partial-precision forms keep 15 bits of the mantissa and clear the rest.
float Reduced(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    bits &= 0xFFFFFF00u;
    std::memcpy(&value, &bits, 4);
    return value;
}

float Dot3(const ShaderVector& a, const ShaderVector& b) {
    // Summed left to right; another order could round differently and change the last bits of a
    // result.
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Dot4(const ShaderVector& a, const ShaderVector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

}  // namespace

bool VertexProgram::Decode(const std::uint32_t* tokens, std::uint32_t constantCount) {
    // Lets an object be decoded again. After a false return the list may hold the instructions
    // before the bad one, so the program must not be run.
    instructions_.clear();
    if (tokens[0] != D3DVS_VERSION_1_1 && tokens[0] != 0xFFFE0100u) {
        return false;
    }
    // The stream ends at its first end token, which no parameter token can equal; a comment
    // that would reach past it is refused, so nothing past the end is ever read.
    std::uint32_t end = 1;
    while (end < kTokenLimit && tokens[end] != D3DVS_END) {
        ++end;
    }
    if (end == kTokenLimit) {
        return false;
    }
    std::uint32_t i = 1;
    const auto parameter = [&](std::uint32_t& out) {
        // An operand must have the parameter bit, which keeps an instruction that is short of
        // operands from taking the next instruction's token as its own.
        if (i >= end || (tokens[i] & D3DSP_PARAMETER_BIT) == 0) {
            return false;
        }
        out = tokens[i++];
        return true;
    };
    while (i < end) {
        const std::uint32_t token = tokens[i++];
        const std::uint32_t opcode = token & D3DSI_OPCODE_MASK;
        if (opcode == D3DSIO_COMMENT) {
            const std::uint32_t length =
                (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
            // Compared with the tokens left rather than as i + length, so the check can't
            // overflow; i never exceeds end.
            if (length > end - i) {
                return false;
            }
            i += length;
            continue;
        }
        // A no-op with any other bit set falls through to SourceCount, which gives -1 for it, and
        // is refused.
        if (opcode == D3DSIO_NOP && token == D3DSIO_NOP) {
            continue;
        }
        const int sources = SourceCount(opcode);
        if (sources < 0 || (token & ~D3DSI_OPCODE_MASK) != 0) {
            return false;
        }
        Instruction instruction;
        instruction.opcode = opcode;
        std::uint32_t dst = 0;
        if (!parameter(dst) ||
            (dst & (D3DSP_DSTMOD_MASK | D3DSP_DSTSHIFT_MASK | 0x0000F800u)) != 0) {
            return false;
        }
        Destination& d = instruction.dst;
        d.type = (dst & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT;
        d.index = dst & D3DSP_REGNUM_MASK;
        d.mask = (dst >> D3DSP_WRITEMASK_SHIFT) & 0xF;
        // Run trusts these ranges when it indexes its arrays. The address register may be written
        // just by a MOV to x alone, which is why Run can keep it as a single integer and ignore
        // the mask.
        const bool destinationRuns =
            (d.type == D3DSPR_TEMP && d.index < kVertexShaderTemps) ||
            (d.type == D3DSPR_ADDR && d.index == 0 && opcode == D3DSIO_MOV && d.mask == 1) ||
            (d.type == D3DSPR_RASTOUT && d.index < 3) ||
            (d.type == D3DSPR_ATTROUT && d.index < 2) ||
            (d.type == D3DSPR_TEXCRDOUT && d.index < kVertexShaderTexCoords);
        // Tested before the matrix narrowing below, so a matrix instruction whose mask names only
        // components it doesn't compute is accepted and writes nothing.
        if (!destinationRuns || d.mask == 0) {
            return false;
        }
        if (IsMatrix(opcode)) {
            d.mask &= (1u << MatrixRows(opcode)) - 1;  // the components it computes
        }
        for (int s = 0; s < sources; ++s) {
            std::uint32_t src = 0;
            if (!parameter(src)) {
                return false;
            }
            Source& o = instruction.src[s];
            o.type = (src & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT;
            o.index = src & D3DSP_REGNUM_MASK;
            o.relative = (src & D3DVS_ADDRMODE_RELATIVE) != 0;
            const std::uint32_t modifier = (src & D3DSP_SRCMOD_MASK) >> D3DSP_SRCMOD_SHIFT;
            o.negate = modifier == D3DSPSM_NEG;
            for (int k = 0; k < 4; ++k) {
                // Two bits per component, x lowest: the selector byte 0xE4 is 11 10 01 00 in
                // binary and decodes to 0, 1, 2, 3, the unchanged order.
                o.swizzle[k] =
                    static_cast<std::uint8_t>((src >> (D3DSP_SWIZZLE_SHIFT + 2 * k)) & 3);
            }
            // A matrix source spans consecutive constants, and its last row must fit too: with 96
            // constants, M4x4 may start at 92 (92 + 4 = 96) but not at 93. A relative index can't
            // be judged until the address is known, so it passes here and is checked in Run.
            const std::uint32_t rows = s == 1 ? MatrixRows(opcode) : 1;
            const bool sourceRuns =
                (modifier == D3DSPSM_NONE || modifier == D3DSPSM_NEG) && (src & 0x0000D800u) == 0 &&
                ((o.type == D3DSPR_TEMP && !o.relative && o.index < kVertexShaderTemps) ||
                 (o.type == D3DSPR_INPUT && !o.relative && o.index < kVertexShaderInputs) ||
                 (o.type == D3DSPR_CONST &&
                  (o.relative || std::uint64_t{o.index} + rows <= constantCount)));
            if (!sourceRuns) {
                return false;
            }
        }
        instructions_.push_back(instruction);
    }
    return true;
}

void VertexProgram::Run(const ShaderVector* inputs, const std::vector<ShaderVector>& constants,
                        ShaderOutputs& outputs) const {
    // Temporaries, address and outputs start afresh on each call, so nothing carries over from one
    // vertex to the next, and an output the program doesn't write keeps its default.
    ShaderVector temps[kVertexShaderTemps] = {};
    int address = 0;
    outputs = ShaderOutputs();
    const auto constant = [&](const Source& s, std::uint32_t row) -> ShaderVector {
        // Signed and 64 bits wide, because a negative address may take the sum below zero.
        const std::int64_t index =
            static_cast<std::int64_t>(s.index) + row + (s.relative ? address : 0);
        if (index < 0 || index >= static_cast<std::int64_t>(constants.size())) {
            return {0, 0, 0, 0};
        }
        return constants[static_cast<std::size_t>(index)];
    };
    const auto read = [&](const Source& s, std::uint32_t row = 0) {
        ShaderVector raw;
        switch (s.type) {
            case D3DSPR_TEMP:
                raw = temps[s.index];
                break;
            case D3DSPR_INPUT:
                raw = inputs[s.index];
                break;
            default:
                raw = constant(s, row);
                break;
        }
        ShaderVector v;
        for (int k = 0; k < 4; ++k) {
            // The swizzle picks the component first, then the sign is flipped.
            v[k] = s.negate ? -raw[s.swizzle[k]] : raw[s.swizzle[k]];
        }
        return v;
    };
    for (const Instruction& in : instructions_) {
        ShaderVector r{0, 0, 0, 0};
        // Sources are read into copies and the result is built in r, so an instruction may use one
        // register as both source and destination. A matrix instruction writing over its own
        // vector still uses the old vector for each row.
        const ShaderVector a = read(in.src[0]);
        switch (in.opcode) {
            case D3DSIO_MOV:
                r = a;
                break;
            case D3DSIO_ADD:
            case D3DSIO_SUB:
            case D3DSIO_MUL:
            case D3DSIO_MIN:
            case D3DSIO_MAX:
            case D3DSIO_SLT:
            case D3DSIO_SGE: {
                const ShaderVector b = read(in.src[1]);
                for (int k = 0; k < 4; ++k) {
                    switch (in.opcode) {
                        case D3DSIO_ADD:
                            r[k] = a[k] + b[k];
                            break;
                        case D3DSIO_SUB:
                            r[k] = a[k] - b[k];
                            break;
                        case D3DSIO_MUL:
                            r[k] = a[k] * b[k];
                            break;
                        case D3DSIO_MIN:
                            // If either value is NaN the comparison is false and b is taken; MAX
                            // below behaves the same.
                            r[k] = a[k] < b[k] ? a[k] : b[k];
                            break;
                        case D3DSIO_MAX:
                            r[k] = a[k] >= b[k] ? a[k] : b[k];
                            break;
                        case D3DSIO_SLT:
                            r[k] = a[k] < b[k] ? 1.0f : 0.0f;
                            break;
                        default:
                            r[k] = a[k] >= b[k] ? 1.0f : 0.0f;
                            break;
                    }
                }
                break;
            }
            case D3DSIO_MAD: {
                const ShaderVector b = read(in.src[1]);
                const ShaderVector c = read(in.src[2]);
                for (int k = 0; k < 4; ++k) {
                    // Product and sum are written as two operations with a rounding each; a fused
                    // multiply-add rounds once and may differ in the last bit.
                    const float product = a[k] * b[k];
                    r[k] = product + c[k];
                }
                break;
            }
            case D3DSIO_DP3:
                r.fill(Dot3(a, read(in.src[1])));
                break;
            case D3DSIO_DP4:
                r.fill(Dot4(a, read(in.src[1])));
                break;
            case D3DSIO_DST: {
                const ShaderVector b = read(in.src[1]);
                r = {1.0f, a[1] * b[1], a[2], b[3]};
                break;
            }
            case D3DSIO_M4x4:
            case D3DSIO_M4x3:
            case D3DSIO_M3x4:
            case D3DSIO_M3x3:
            case D3DSIO_M3x2:
                for (std::uint32_t row = 0; row < MatrixRows(in.opcode); ++row) {
                    const ShaderVector m = read(in.src[1], row);
                    r[row] = ReadsThreeComponents(in.opcode) ? Dot3(a, m) : Dot4(a, m);
                }
                break;
            case D3DSIO_RCP: {
                // Scalar instructions read the fourth component after the swizzle, so a source
                // replicating x delivers x here. The zero test also catches -0, which gives
                // positive infinity where a plain division would give negative.
                const float x = a[3];
                r.fill(x == 1.0f   ? 1.0f
                       : x == 0.0f ? std::numeric_limits<float>::infinity()
                                   : 1.0f / x);
                break;
            }
            case D3DSIO_RSQ: {
                // The sign is dropped first, so -4 gives 0.5 rather than NaN.
                const float x = std::fabs(a[3]);
                r.fill(x == 1.0f   ? 1.0f
                       : x == 0.0f ? std::numeric_limits<float>::infinity()
                                   : 1.0f / std::sqrt(x));
                break;
            }
            case D3DSIO_FRC:
                for (int k = 0; k < 4; ++k) {
                    // Floor rather than truncation keeps negatives in step: -1.25 gives -1.25 + 2
                    // = 0.75.
                    r[k] = a[k] - std::floor(a[k]);
                }
                break;
            case D3DSIO_LIT: {
                constexpr float kMostPower = 127.9961f;
                // fmax returns its other argument for NaN, so a NaN power becomes the lower bound.
                // The specular term needs both x and y positive: source (0.5, 0.5, 0, 2) gives (1,
                // 0.5, 0.25, 1), and with x at 0 both middle terms stay 0.
                const float power = std::fmin(std::fmax(a[3], -kMostPower), kMostPower);
                r = {1.0f, 0.0f, 0.0f, 1.0f};
                if (a[0] > 0) {
                    r[1] = a[0];
                    if (a[1] > 0) {
                        r[2] = std::pow(a[1], power);
                    }
                }
                break;
            }
            case D3DSIO_EXP:
                r.fill(std::exp2(a[3]));
                break;
            case D3DSIO_EXPP: {
                // An input of 2.5 gives 2^2 = 4 in x, 0.5 in y and the reduced 2^2.5, about 5.657,
                // in z.
                const float whole = std::floor(a[3]);
                r = {std::exp2(whole), a[3] - whole, Reduced(std::exp2(a[3])), 1.0f};
                break;
            }
            case D3DSIO_LOG: {
                const float x = std::fabs(a[3]);
                r.fill(x == 0.0f ? -std::numeric_limits<float>::infinity() : std::log2(x));
                break;
            }
            default: {  // LOGP
                const float x = std::fabs(a[3]);
                if (x == 0.0f) {
                    const float minusInfinity = -std::numeric_limits<float>::infinity();
                    r = {minusInfinity, 1.0f, minusInfinity, 1.0f};
                    break;
                }
                std::uint32_t bits;
                std::memcpy(&bits, &x, 4);
                // Keeps the mantissa and sets the exponent to that of 1, giving a value in [1, 2).
                // For 10 = 1.25 * 2^3 the stored exponent is 130, so x is 130 - 127 = 3 and y is
                // 1.25. The shift below needs no sign mask, since fabs has cleared that bit.
                const std::uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
                float mantissa;
                std::memcpy(&mantissa, &mantissaBits, 4);
                r = {static_cast<float>(static_cast<int>(bits >> 23) - 127), mantissa,
                     Reduced(std::log2(x)), 1.0f};
                break;
            }
        }
        const Destination& d = in.dst;
        ShaderVector* target = nullptr;
        switch (d.type) {
            case D3DSPR_TEMP:
                target = &temps[d.index];
                break;
            case D3DSPR_ADDR:
                // Floors, so -0.25 selects offset -1, and clamps before the cast because
                // converting an infinity or a huge float to int is undefined. The continue skips
                // the masked store, as there is no vector register to write.
                address =
                    static_cast<int>(std::fmax(std::fmin(std::floor(r[0]), 65535.0f), -65536.0f));
                continue;
            case D3DSPR_RASTOUT:
                target = d.index == 0   ? &outputs.position
                         : d.index == 1 ? &outputs.fog
                                        : &outputs.pointSize;
                break;
            case D3DSPR_ATTROUT:
                target = d.index == 0 ? &outputs.diffuse : &outputs.specular;
                break;
            default:
                target = &outputs.texCoords[d.index];
                break;
        }
        for (int k = 0; k < 4; ++k) {
            // Components outside the mask keep their earlier value: mask 5 stores x and z and
            // leaves y and w.
            if (d.mask & (1u << k)) {
                (*target)[k] = r[k];
            }
        }
    }
}

}  // namespace platform
