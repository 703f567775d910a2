// Layout of a script code file ("KX_VCP_CODE_FILE"), shared by the loader and the assembler.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kVCPCodeFileSignature[] = "KX_VCP_CODE_FILE";
inline constexpr std::size_t kVCPCodeFileSignatureSize = 16;
// Signature, code size in bytes, string block length in bytes, data-area size in words.
inline constexpr std::size_t kVCPCodeFileHeaderSize = 28;
