/*
 * Turns vertex shader source text into Direct3D 8 shader tokens, one instruction per line.
 * AssembleShader strips comments, checks the version line, looks up the mnemonic in kOpcodes and
 * hands the operands to Destination and Source, which share SplitSuffix, ParseRegister and
 * RegisterBits. The helpers return an empty optional for bad input, and the two operand encoders
 * also fill in a message. Errors are gathered with their line numbers, so one run can report
 * several, and the tokens are then dropped: a result holds either a whole program or errors. Bytes
 * and ErrorText turn the two halves of that result into output.
 */
#include "ShaderAssembler.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "platform/graphics/D3D8Types.h"
#include "platform/graphics/ShaderTokens.h"

namespace vsasm {
namespace {

using namespace platform;

// sources counts the operands after the destination, so an instruction takes sources + 1 in all: 4
// for mad, 2 for mov. The -1 of nop makes that 0, as it has no destination either.
struct Opcode {
    std::string_view name;
    std::uint32_t code;
    int sources;
};

constexpr Opcode kOpcodes[] = {
    {"nop", D3DSIO_NOP, -1},  {"mov", D3DSIO_MOV, 1},   {"add", D3DSIO_ADD, 2},
    {"sub", D3DSIO_SUB, 2},   {"mul", D3DSIO_MUL, 2},   {"mad", D3DSIO_MAD, 3},
    {"dp3", D3DSIO_DP3, 2},   {"dp4", D3DSIO_DP4, 2},   {"dst", D3DSIO_DST, 2},
    {"min", D3DSIO_MIN, 2},   {"max", D3DSIO_MAX, 2},   {"slt", D3DSIO_SLT, 2},
    {"sge", D3DSIO_SGE, 2},   {"rcp", D3DSIO_RCP, 1},   {"rsq", D3DSIO_RSQ, 1},
    {"exp", D3DSIO_EXP, 1},   {"expp", D3DSIO_EXPP, 1}, {"log", D3DSIO_LOG, 1},
    {"logp", D3DSIO_LOGP, 1}, {"frc", D3DSIO_FRC, 1},   {"lit", D3DSIO_LIT, 1},
    {"m4x4", D3DSIO_M4x4, 2}, {"m4x3", D3DSIO_M4x3, 2}, {"m3x4", D3DSIO_M3x4, 2},
    {"m3x3", D3DSIO_M3x3, 2}, {"m3x2", D3DSIO_M3x2, 2},
};

// The cast matters: isspace is undefined for a negative char, which a non-ASCII byte can be. The
// carriage return of a CRLF line is stripped here as well.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::uint32_t> Number(std::string_view text) {
    text = Trim(text);
    std::uint32_t value = 0;
    // from_chars skips no blanks and takes no sign for an unsigned type. The end test refuses
    // trailing text such as "12a", and a value over 32 bits comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// The result serves both as a bit position in a write mask and as a two-bit selector in a swizzle.
// Callers must refuse -1 before they shift by it or shift it.
int Component(char c) {
    switch (c) {
        case 'x':
            return 0;
        case 'y':
            return 1;
        case 'z':
            return 2;
        case 'w':
            return 3;
        default:
            return -1;
    }
}

// "name" and what follows the first '.' outside brackets.
void SplitSuffix(std::string_view operand, std::string_view& name, std::string_view& suffix) {
    // The search for the dot begins at the closing bracket, so the one in "a0.x" is passed over:
    // "c[a0.x + 4].xyz" splits into "c[a0.x + 4]" and "xyz".
    const std::size_t close = operand.find(']');
    const std::size_t dot = operand.find('.', close == std::string_view::npos ? 0 : close);
    name = operand.substr(0, dot);
    suffix = dot == std::string_view::npos ? std::string_view() : operand.substr(dot + 1);
}

// When relative is set, number is the offset added to a0.x, not a fixed register.
struct Register {
    std::uint32_t type = 0;
    std::uint32_t number = 0;
    bool relative = false;
};

// rN vN cN c[a0.x + N] a0 oPos oFog oPts oD0 oD1 oTN.
std::optional<Register> ParseRegister(std::string_view name) {
    // Reads the number after the prefix. The limit is exclusive: 2 for oD allows oD0 and oD1.
    const auto numbered = [&](std::size_t prefix, std::uint32_t type,
                              std::uint32_t limit) -> std::optional<Register> {
        const std::optional<std::uint32_t> n = Number(name.substr(prefix));
        if (!n || *n >= limit) {
            return std::nullopt;
        }
        return Register{type, *n, false};
    };
    if (name == "a0") {
        return Register{D3DSPR_ADDR, 0, false};
    }
    if (name == "oPos" || name == "oFog" || name == "oPts") {
        // The three share one register type and are told apart by number alone.
        return Register{D3DSPR_RASTOUT, name == "oPos" ? 0u : name == "oFog" ? 1u : 2u, false};
    }
    if (name.starts_with("oD")) {
        return numbered(2, D3DSPR_ATTROUT, 2);
    }
    if (name.starts_with("oT")) {
        return numbered(2, D3DSPR_TEXCRDOUT, 8);
    }
    // Must come before the switch, whose 'c' case expects a plain number right after the letter.
    if (name.starts_with("c[") && name.ends_with("]")) {
        // The 3 stands for "c[" and "]": the 11 characters of "c[a0.x + 4]" leave the 8 of "a0.x +
        // 4".
        std::string_view inside = Trim(name.substr(2, name.size() - 3));
        if (!inside.starts_with("a0.x")) {
            return std::nullopt;
        }
        inside = Trim(inside.substr(4));
        // A bare "c[a0.x]" keeps offset 0. Anything after a0.x must be a plus sign and a number; a
        // negative offset is refused.
        std::uint32_t offset = 0;
        if (!inside.empty()) {
            if (inside.front() != '+') {
                return std::nullopt;
            }
            const std::optional<std::uint32_t> n = Number(inside.substr(1));
            if (!n || *n > D3DSP_REGNUM_MASK) {
                return std::nullopt;
            }
            offset = *n;
        }
        return Register{D3DSPR_CONST, offset, true};
    }
    if (name.empty()) {
        return std::nullopt;
    }
    switch (name.front()) {
        case 'r':
            return numbered(1, D3DSPR_TEMP, kVertexShaderTemps);
        case 'v':
            return numbered(1, D3DSPR_INPUT, kVertexShaderInputs);
        case 'c':
            return numbered(1, D3DSPR_CONST, D3DSP_REGNUM_MASK + 1);
        default:
            return std::nullopt;
    }
}

// The number is merged in without masking, so it must not exceed D3DSP_REGNUM_MASK or it would
// spill into other fields. ParseRegister's limits see to that.
std::uint32_t RegisterBits(const Register& reg) {
    return D3DSP_PARAMETER_BIT | reg.type << D3DSP_REGTYPE_SHIFT | reg.number |
           (reg.relative ? D3DVS_ADDRMODE_RELATIVE : 0);
}

std::optional<std::uint32_t> Destination(std::string_view operand, std::string& error) {
    std::string_view name, suffix;
    SplitSuffix(operand, name, suffix);
    const std::optional<Register> reg = ParseRegister(name);
    // Inputs and constants are read-only to the program, and relative addressing exists only for
    // constants.
    if (!reg || reg->relative || reg->type == D3DSPR_INPUT || reg->type == D3DSPR_CONST) {
        error = "not a destination register: " + std::string(operand);
        return std::nullopt;
    }
    // No suffix writes all four components; with one, the mask starts empty and gains a bit per
    // letter, so ".xz" gives 1 | 4 = 5.
    std::uint32_t mask = suffix.empty() ? 0xF : 0;
    int last = -1;
    for (char c : suffix) {
        const int component = Component(c);
        // One comparison catches three mistakes: a letter out of order, a repeated one, and an
        // unknown one, whose -1 is never above last.
        if (component <= last) {
            error = "a write mask names x, y, z, w in order: " + std::string(operand);
            return std::nullopt;
        }
        mask |= 1u << component;
        last = component;
    }
    return RegisterBits(*reg) | mask << D3DSP_WRITEMASK_SHIFT;
}

std::optional<std::uint32_t> Source(std::string_view operand, std::string& error) {
    std::uint32_t modifier = D3DSPSM_NONE;
    // The sign is taken off before the register is parsed, and blanks after it are allowed.
    if (!operand.empty() && operand.front() == '-') {
        modifier = D3DSPSM_NEG;
        operand = Trim(operand.substr(1));
    }
    std::string_view name, suffix;
    SplitSuffix(operand, name, suffix);
    const std::optional<Register> reg = ParseRegister(name);
    // The output register types are numbered from D3DSPR_RASTOUT upwards, so one comparison
    // refuses them all. a0 is refused as a plain source and can be read only inside c[...].
    if (!reg || reg->type == D3DSPR_ADDR || reg->type >= D3DSPR_RASTOUT) {
        error = "not a source register: " + std::string(operand);
        return std::nullopt;
    }
    if (suffix.size() > 4) {
        error = "a swizzle has at most four letters: " + std::string(operand);
        return std::nullopt;
    }
    std::uint32_t swizzle = D3DSP_NOSWIZZLE;
    if (!suffix.empty()) {
        swizzle = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // A short swizzle repeats its last letter: ".yz" is read as y, z, z, z, giving 1 | 2
            // << 2 | 2 << 4 | 2 << 6 = 0xA9 before the field's own shift.
            const int component = Component(suffix[std::min(i, suffix.size() - 1)]);
            if (component < 0) {
                error = "not a swizzle: " + std::string(operand);
                return std::nullopt;
            }
            swizzle |= static_cast<std::uint32_t>(component) << (D3DSP_SWIZZLE_SHIFT + 2 * i);
        }
    }
    return RegisterBits(*reg) | swizzle | modifier << D3DSP_SRCMOD_SHIFT;
}

// The pieces are views into the source text and must not outlive it. Empty text gives no operands,
// which is what nop needs; an empty piece between two commas is kept and counts as an operand.
std::vector<std::string_view> SplitOperands(std::string_view text) {
    std::vector<std::string_view> operands;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        operands.push_back(Trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return operands;
}

}  // namespace

std::vector<std::uint8_t> ShaderAssembly::Bytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(tokens.size() * 4);
    for (std::uint32_t token : tokens) {
        // Lowest byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(token >> shift));
        }
    }
    return bytes;
}

std::string ShaderAssembly::ErrorText() const {
    std::string text;
    for (const ShaderError& error : errors) {
        text += "line " + std::to_string(error.line) + ": " + error.message + "\n";
    }
    return text;
}

ShaderAssembly AssembleShader(std::string_view source) {
    ShaderAssembly assembly;
    bool versioned = false;
    int lineNumber = 0;
    // Holds lineNumber by reference, so each message gets the line being read at that moment.
    const auto fail = [&](std::string message) {
        assembly.errors.push_back({lineNumber, std::move(message)});
    };
    while (!source.empty()) {
        // Counted before blank and comment lines are skipped, so the numbers match those an editor
        // shows.
        ++lineNumber;
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // The last line may lack a newline. Then end is npos, and end + 1 would wrap to 0 and
        // remove nothing, so the loop would never finish.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // A search that finds nothing gives npos, the largest value, so min picks the earlier
        // comment mark, or keeps the whole line when there is none.
        line = line.substr(0, std::min(line.find(';'), line.find("//")));
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        if (!versioned) {
            // Without the version line nothing after it is read, so this error comes alone.
            if (line != "vs.1.1") {
                fail("the program must start with vs.1.1");
                return assembly;
            }
            assembly.tokens.push_back(D3DVS_VERSION_1_1);
            versioned = true;
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view mnemonic = line.substr(0, space);
        const std::vector<std::string_view> operands =
            SplitOperands(space == std::string_view::npos ? "" : line.substr(space + 1));
        const Opcode* opcode = nullptr;
        for (const Opcode& candidate : kOpcodes) {
            if (candidate.name == mnemonic) {
                opcode = &candidate;
            }
        }
        if (opcode == nullptr) {
            fail("unknown instruction " + std::string(mnemonic));
            continue;
        }
        // The count is settled before any operand is parsed, which is why operands[0] below is the
        // destination whenever there are operands.
        if (operands.size() != static_cast<std::size_t>(opcode->sources + 1)) {
            fail(std::string(mnemonic) + " takes " + std::to_string(opcode->sources + 1) +
                 " operands");
            continue;
        }
        std::string error;
        // Collected apart from the program and appended only once the whole line is good: the
        // opcode token, then the destination, then the sources in written order.
        std::vector<std::uint32_t> instruction{opcode->code};
        if (!operands.empty()) {
            if (const std::optional<std::uint32_t> dst = Destination(operands[0], error)) {
                instruction.push_back(*dst);
                const bool address =
                    (*dst & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT == D3DSPR_ADDR;
                // The mask must be exactly the x bit. "mov a0.x, c0" passes, while a bare "a0" has
                // all four bits set and is refused.
                if (address && (opcode->code != D3DSIO_MOV ||
                                (*dst & D3DSP_WRITEMASK_ALL) != 1u << D3DSP_WRITEMASK_SHIFT)) {
                    error = "a0 is written by mov alone, as a0.x";
                }
            }
        }
        // Stops at the first error, so a line gives one message at most.
        for (std::size_t i = 1; i < operands.size() && error.empty(); ++i) {
            if (const std::optional<std::uint32_t> src = Source(operands[i], error)) {
                instruction.push_back(*src);
            }
        }
        if (!error.empty()) {
            fail(error);
            continue;
        }
        assembly.tokens.insert(assembly.tokens.end(), instruction.begin(), instruction.end());
    }
    // Reached when the source is empty or holds only blanks and comments, as no line then had the
    // chance to fail.
    if (!versioned) {
        fail("the program must start with vs.1.1");
    }
    // Lines that did assemble are dropped too, so a caller cannot take part of a program for the
    // whole.
    if (!assembly.errors.empty()) {
        assembly.tokens.clear();
        return assembly;
    }
    assembly.tokens.push_back(D3DVS_END);
    return assembly;
}

}  // namespace vsasm
