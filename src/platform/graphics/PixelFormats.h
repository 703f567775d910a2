// Rows of pixels between 0xAARRGGBB and the byte layouts of the texture formats (little-endian,
// Direct3D's channel order). Formats without alpha read as opaque.
#pragma once

#include <cstdint>

#include "platform/graphics/D3D8Types.h"

namespace platform {

// The six colour formats textures are made in.
bool IsTextureColourFormat(D3DFORMAT format);

// Narrowing truncates (5-6-5 keeps the top bits); one alpha bit is set from alpha 128 up.
void EncodePixels(D3DFORMAT format, const std::uint32_t* argb, std::uint8_t* out,
                  std::uint32_t count);
// Widening replicates the top bits into the low ones, so 0x1F becomes 0xFF.
void DecodePixels(D3DFORMAT format, const std::uint8_t* in, std::uint32_t* argb,
                  std::uint32_t count);

}  // namespace platform
