// Image files decoded for texture loading: the header of each kind and its pixels as
// 0xAARRGGBB, rows top to bottom. Every reader checks its sizes and offsets against the bytes it
// was given and refuses truncated or damaged files and sides above kMaxImageSide.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/D3DX8.h"

namespace platform {

struct ImageHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mipLevels = 1;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
};

struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

using ImageBytes = std::span<const std::uint8_t>;

// The kind is told by content; TGA, which has no signature, is tried last.
bool ReadImageHeader(ImageBytes file, ImageHeader& header);
bool DecodeImage(ImageBytes file, ImageHeader& header, DecodedImage& image);

// The decoders are called only on a file whose header their reader accepted, and given that
// header where they need it.
bool ReadPngHeader(ImageBytes file, ImageHeader& header);
bool DecodePng(ImageBytes file, const ImageHeader& header, DecodedImage& image);
bool ReadJpegHeader(ImageBytes file, ImageHeader& header);
bool DecodeJpeg(ImageBytes file, const ImageHeader& header, DecodedImage& image);
bool ReadDdsHeader(ImageBytes file, ImageHeader& header);
bool DecodeDds(ImageBytes file, DecodedImage& image);
bool ReadBmpHeader(ImageBytes file, ImageHeader& header);
bool DecodeBmp(ImageBytes file, const ImageHeader& header, DecodedImage& image);
bool ReadPpmHeader(ImageBytes file, ImageHeader& header);
bool DecodePpm(ImageBytes file, DecodedImage& image);
bool ReadTgaHeader(ImageBytes file, ImageHeader& header);
// TGA, and BMP without run-length compression: headers and lengths checked by their readers,
// pixels decoded by stb_image.
bool DecodeWithStb(ImageBytes file, const ImageHeader& header, DecodedImage& image);

inline bool ImageSidesAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

}  // namespace platform
