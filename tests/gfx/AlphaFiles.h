// An alpha-plane file: the signature, width and height, then dataBytes bytes counting up from
// 0x10 (a whole plane has width x height of them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/ByteWriter.h"

namespace gfx_test {

inline std::vector<std::uint8_t> AlphaFile(std::uint32_t width, std::uint32_t height,
                                           std::size_t dataBytes,
                                           const char* signature = "QUILMAR_ALPHA_LF") {
    ByteWriter out;
    out.Append(std::string_view(signature, 16));
    out.U32(width);
    out.U32(height);
    for (std::size_t i = 0; i < dataBytes; ++i) {
        out.U8(static_cast<std::uint8_t>(0x10 + i));
    }
    return out.Bytes();
}

}  // namespace gfx_test
