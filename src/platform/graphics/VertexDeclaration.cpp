/*
 * Reads a vertex declaration's tokens into a list of elements and constant loads, then uses the
 * elements to fill a shader's input registers from raw vertex bytes. Parse lays elements out in
 * token order, with each stream's running size serving as the offset of its next element. Load
 * trusts what Parse accepted, so it must follow a successful Parse, with a valid pointer for each
 * stream that has elements.
 */
#include "platform/graphics/VertexDeclaration.h"

#include <cstring>

#include "platform/graphics/D3D8Types.h"
#include "platform/graphics/VertexLayout.h"

namespace platform {
namespace {

// The token array has no given length, so a declaration must end within this many tokens.
constexpr std::uint32_t kTokenLimit = 65536;

std::uint32_t TypeBytes(std::uint32_t type) {
    switch (type) {
        case D3DVSDT_FLOAT1:
        case D3DVSDT_D3DCOLOR:
        case D3DVSDT_UBYTE4:
        case D3DVSDT_SHORT2:
            return 4;
        case D3DVSDT_FLOAT2:
        case D3DVSDT_SHORT4:
            return 8;
        case D3DVSDT_FLOAT3:
            return 12;
        case D3DVSDT_FLOAT4:
            return 16;
        default:
            return 0;
    }
}

float Short(const std::uint8_t* p) {
    std::int16_t value;
    std::memcpy(&value, p, 2);
    return static_cast<float>(value);
}

}  // namespace

bool VertexDeclaration::Parse(const std::uint32_t* tokens, std::uint32_t constantCount) {
    // Resets earlier results. A false return can leave part of a declaration here, so the object
    // must then not be used.
    elements_.clear();
    constants_.clear();
    sizes_.fill(0);
    streams_ = 0;
    std::uint32_t loaded = 0;
    std::uint32_t stream = kVertexStreams;  // none chosen yet
    std::uint32_t i = 0;
    while (i < kTokenLimit) {
        const std::uint32_t token = tokens[i++];
        // Tested before the type bits, which for the end token would lead to the default case and
        // a refusal.
        if (token == D3DVSD_END) {
            return true;
        }
        switch (token >> D3DVSD_TOKENTYPESHIFT) {
            case D3DVSD_TOKEN_NOP:
                if (token != 0) {
                    return false;
                }
                break;
            case D3DVSD_TOKEN_STREAM:
                if ((token & ~D3DVSD_STREAMNUMBERMASK & ~(7u << D3DVSD_TOKENTYPESHIFT)) != 0) {
                    return false;  // the tessellator's stream, or bits without a meaning
                }
                stream = token & D3DVSD_STREAMNUMBERMASK;
                streams_ |= 1u << stream;
                break;
            case D3DVSD_TOKEN_STREAMDATA: {
                if (stream == kVertexStreams) {
                    return false;
                }
                if (token & D3DVSD_DATALOADTYPEBIT) {
                    if ((token & 0x0FF0FFFFu) != 0) {
                        return false;
                    }
                    // The skip is counted in four-byte units: a count of 3 moves the next
                    // element's offset on by 12.
                    sizes_[stream] += 4 * ((token >> D3DVSD_SKIPCOUNTSHIFT) & 0xF);
                    break;
                }
                const std::uint32_t type = (token >> D3DVSD_DATATYPESHIFT) & 0xF;
                const std::uint32_t reg = token & 0x1F;
                const std::uint32_t bytes = TypeBytes(type);
                // Zero bytes marks an unknown type, and the bit set in loaded refuses a second
                // load of the same register.
                if ((token & 0x0FF0FFE0u) != 0 || bytes == 0 || reg >= kVertexShaderInputs ||
                    (loaded & (1u << reg)) != 0) {
                    return false;
                }
                loaded |= 1u << reg;
                // The offset is the size before this element is added: a FLOAT3 followed by a
                // D3DCOLOR gives offsets 0 and 12 and a stream size of 16.
                elements_.push_back({stream, reg, type, sizes_[stream]});
                sizes_[stream] += bytes;
                break;
            }
            case D3DVSD_TOKEN_CONSTMEM: {
                const std::uint32_t count =
                    (token >> D3DVSD_CONSTCOUNTSHIFT) & D3DVSD_CONSTCOUNTMASK;
                const std::uint32_t first = token & D3DVSD_CONSTADDRESSMASK;
                // The end is exclusive: with 96 constants, 6 starting at 90 fit and 7 don't.
                if ((token & 0x01FFFF80u) != 0 || first + count > constantCount) {
                    return false;
                }
                ConstantLoad load{first, std::vector<ShaderVector>(count)};
                for (ShaderVector& value : load.values) {
                    for (float& component : value) {
                        if (i >= kTokenLimit) {
                            return false;
                        }
                        // The token holds the float's bits, so they are copied, not converted as a
                        // number.
                        std::memcpy(&component, &tokens[i++], 4);
                    }
                }
                constants_.push_back(std::move(load));
                break;
            }
            case D3DVSD_TOKEN_EXT:
                // The payload is skipped unread. If this carries i past the limit, the loop ends
                // and the declaration is refused.
                i += (token >> D3DVSD_EXTCOUNTSHIFT) & D3DVSD_EXTCOUNTMASK;
                break;
            default:
                return false;  // the tessellator, or no token type at all
        }
    }
    return false;
}

void VertexDeclaration::Load(const std::uint8_t* const* vertex, ShaderVector* inputs) const {
    for (std::uint32_t r = 0; r < kVertexShaderInputs; ++r) {
        // What an element doesn't supply keeps these values, so a three-float position gets w = 1.
        inputs[r] = {0, 0, 0, 1};
    }
    for (const Element& e : elements_) {
        const std::uint8_t* p = vertex[e.stream] + e.offset;
        ShaderVector& v = inputs[e.reg];
        switch (e.type) {
            case D3DVSDT_D3DCOLOR:
                // The bytes lie in memory as blue, green, red, alpha, so the first and third
                // change places to put red in x.
                v = {p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
                break;
            case D3DVSDT_UBYTE4:
                v = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                     static_cast<float>(p[3])};
                break;
            case D3DVSDT_SHORT2:
                v = {Short(p), Short(p + 2), 0, 1};
                break;
            case D3DVSDT_SHORT4:
                v = {Short(p), Short(p + 2), Short(p + 4), Short(p + 6)};
                break;
            default:
                // The float types are numbered 0 to 3 for one to four floats, hence the inclusive
                // bound: FLOAT2 is 1, loads k = 0 and 1, and leaves z = 0 and w = 1.
                for (std::uint32_t k = 0; k <= e.type; ++k) {
                    v[k] = LoadVertexFloat(p + 4 * k);
                }
                break;
        }
    }
}

}  // namespace platform
