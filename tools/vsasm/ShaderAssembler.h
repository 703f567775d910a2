// Turns vertex shader 1.1 source text into the token stream of a ".vso" file, in memory.
//
// Source, one statement a line, ';' or "//" starts a comment:
//   vs.1.1                        the version, first
//   mad r0.xyz, r1, c[a0.x + 9], -v1.xxxx
// Destinations: r0..r11, a0 (by mov, as a0.x), oPos, oFog, oPts, oD0, oD1, oT0..oT7, with an
// optional write mask (.xz). Sources: r, v0..v15, c0..c95, c[a0.x + n], with an optional '-'
// and swizzle (.zyxw; fewer than four letters repeat the last). Instructions: nop mov add sub
// mul mad dp3 dp4 dst min max slt sge rcp rsq exp expp log logp frc lit m4x4 m4x3 m3x4 m3x3
// m3x2.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vsasm {

struct ShaderError {
    int line = 0;  // from 1
    std::string message;
};

struct ShaderAssembly {
    std::vector<std::uint32_t> tokens;  // version token to end token; empty on errors
    std::vector<ShaderError> errors;

    bool Ok() const { return errors.empty(); }
    // Little-endian bytes of the tokens, as the file holds them.
    std::vector<std::uint8_t> Bytes() const;
    std::string ErrorText() const;
};

ShaderAssembly AssembleShader(std::string_view source);

}  // namespace vsasm
