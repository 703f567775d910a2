// DDS: the first level of a 2D texture, uncompressed (by channel masks, 8 to 32 bits a pixel)
// or DXT1, DXT3 and DXT5. Cube maps and volumes are refused.
#include <bit>
#include <cstring>

#include "app/ByteReader.h"
#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

// The value the header's own size field must hold. It leaves out the four bytes of "DDS ", which
// is why the pixels start at 4 + 124 = 128.
constexpr std::uint32_t kHeaderBytes = 124;
constexpr std::uint32_t kDataOffset = 128;
constexpr std::uint32_t kPixelFormatBytes = 32;
// The kFlag bits belong to the flags word of the pixel format; the kCaps2 bits are tested against
// a separate word near the end of the header.
constexpr std::uint32_t kFlagAlphaPixels = 0x1;
constexpr std::uint32_t kFlagAlpha = 0x2;
constexpr std::uint32_t kFlagFourCC = 0x4;
constexpr std::uint32_t kFlagRgb = 0x40;
constexpr std::uint32_t kFlagLuminance = 0x20000;
constexpr std::uint32_t kCaps2CubeMap = 0x200;
constexpr std::uint32_t kCaps2Volume = 0x200000;

// The header fields that decide how the pixels are read. After a successful ReadLayout mipLevels
// is at least 1; the other fields are as the file gives them.
struct DdsLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mipLevels = 1;
    std::uint32_t flags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {};  // red, green, blue, alpha
};

// Reads the fields in file order, height before width, so each Skip keeps the later reads aligned.
// A short file is noticed once, by Failed() at the end, and layout may be partly filled when the
// result is false.
bool ReadLayout(ImageBytes file, DdsLayout& layout) {
    if (file.size() < 4 || std::memcmp(file.data(), "DDS ", 4) != 0) {
        return false;
    }
    ByteReader reader(file);
    reader.Skip(4);
    const std::uint32_t size = reader.U32();
    reader.Skip(4);  // flags
    layout.height = reader.U32();
    layout.width = reader.U32();
    reader.Skip(8);  // pitch or linear size, depth
    const std::uint32_t mips = reader.U32();
    // The reserved words, from offset 32 to offset 76, where the pixel format begins.
    reader.Skip(44);
    const std::uint32_t formatSize = reader.U32();
    layout.flags = reader.U32();
    layout.fourCC = reader.U32();
    layout.bitCount = reader.U32();
    for (std::uint32_t& mask : layout.masks) {
        mask = reader.U32();
    }
    reader.Skip(4);  // caps
    const std::uint32_t caps2 = reader.U32();
    if (reader.Failed() || size != kHeaderBytes || formatSize != kPixelFormatBytes ||
        (caps2 & (kCaps2CubeMap | kCaps2Volume)) != 0) {
        return false;
    }
    // A file without further levels may store 0 here, yet the first level still exists.
    layout.mipLevels = mips == 0 ? 1 : mips;
    return true;
}

bool IsCompressed(const DdsLayout& layout) {
    return (layout.flags & kFlagFourCC) != 0;
}

// 0 stands for a code that cannot be decoded; ReadDdsHeader uses it to refuse the file.
std::uint32_t BlockBytes(std::uint32_t fourCC) {
    if (fourCC == D3DFMT_DXT1) {
        return 8;
    }
    if (fourCC == D3DFMT_DXT3 || fourCC == D3DFMT_DXT5) {
        return 16;
    }
    return 0;
}

// Only whole-byte pixel sizes pass, so the divisions of bitCount by 8 elsewhere are exact.
bool UncompressedLayoutValid(const DdsLayout& layout) {
    if ((layout.flags & (kFlagRgb | kFlagLuminance | kFlagAlpha)) == 0) {
        return false;
    }
    const std::uint32_t bits = layout.bitCount;
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Names the nearest D3D format for the header information. Decoding does not use it but works from
// the masks. The cast holds because the D3DFMT_DXT values are the four-character codes themselves.
D3DFORMAT FormatOf(const DdsLayout& layout) {
    if (IsCompressed(layout)) {
        return static_cast<D3DFORMAT>(layout.fourCC);
    }
    const bool alpha = (layout.flags & (kFlagAlphaPixels | kFlagAlpha)) != 0;
    const std::uint32_t* m = layout.masks;
    if (layout.flags & kFlagLuminance) {
        return alpha ? D3DFMT_A8L8 : D3DFMT_L8;
    }
    if ((layout.flags & kFlagRgb) == 0) {
        return D3DFMT_A8;
    }
    switch (layout.bitCount) {
        case 32:
            return alpha && m[3] == 0xFF000000u ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        case 24:
            return D3DFMT_R8G8B8;
        case 16:
            // The green mask tells the 16-bit layouts apart: six bits at 0x07E0 mean 5-6-5, four
            // bits at 0x00F0 mean 4-4-4-4, and other masks are reported as 5-5-5.
            if (m[1] == 0x07E0) {
                return D3DFMT_R5G6B5;
            }
            if (m[1] == 0x00F0) {
                return alpha ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
            }
            return alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        default:
            return D3DFMT_A8R8G8B8;
    }
}

// Partial blocks count as whole ones: 5 x 5 in DXT1 is 2 x 2 blocks of 8 bytes, 32 in all.
// Uncompressed rows are taken as tightly packed. The sum is done in 64 bits because 65536 x 65536
// would already wrap to 0 in 32.
std::uint64_t FirstLevelBytes(const DdsLayout& layout) {
    if (IsCompressed(layout)) {
        const std::uint64_t blocksWide = (std::uint64_t{layout.width} + 3) / 4;
        const std::uint64_t blocksHigh = (std::uint64_t{layout.height} + 3) / 4;
        return blocksWide * blocksHigh * BlockBytes(layout.fourCC);
    }
    return std::uint64_t{layout.width} * layout.height * (layout.bitCount / 8);
}

// A channel's bits widened to 8 by scaling, mask 0 gives fallback.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t fallback) {
    // Must come first: a zero mask has no lowest bit to shift by and would make the divisor zero.
    if (mask == 0) {
        return fallback;
    }
    // Mask 0x07E0 shifts by 5 and has a maximum of 63, so a value of 32 gives (32 * 255 + 31) / 63
    // = 130. Adding half the maximum rounds to the nearest value, and 64 bits hold the product
    // even for a 32-bit mask.
    const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const std::uint32_t maximum = mask >> std::countr_zero(mask);
    return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + maximum / 2) / maximum);
}

// out must already have one entry per pixel, since its size sets the number of pixels read from
// data.
void DecodeUncompressed(const DdsLayout& layout, const std::uint8_t* data,
                        std::vector<std::uint32_t>& out) {
    const std::uint32_t bytes = layout.bitCount / 8;
    const bool alpha = (layout.flags & (kFlagAlphaPixels | kFlagAlpha)) != 0;
    const bool luminance = (layout.flags & kFlagLuminance) != 0;
    const bool alphaOnly = (layout.flags & (kFlagRgb | kFlagLuminance)) == 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t pixel = 0;
        for (std::uint32_t b = 0; b < bytes; ++b) {
            // The lowest byte comes first: the bytes 11 22 33 (hex) become 0x332211, which the
            // masks are then applied to.
            pixel |= static_cast<std::uint32_t>(data[i * bytes + b]) << (8 * b);
        }
        const std::uint32_t a = alpha ? Channel(pixel, layout.masks[3], 255) : 255;
        std::uint32_t r, g, bl;
        if (alphaOnly) {
            r = g = bl = 0;
        } else if (luminance) {
            // Luminance has a single channel, described by the first mask, and is copied to all
            // three colours to give grey.
            r = g = bl = Channel(pixel, layout.masks[0], 0);
        } else {
            r = Channel(pixel, layout.masks[0], 0);
            g = Channel(pixel, layout.masks[1], 0);
            bl = Channel(pixel, layout.masks[2], 0);
        }
        out[i] = a << 24 | r << 16 | g << 8 | bl;
    }
}

// Copies each channel's top bits into the low bits left free, so that 31 becomes 248 | 7 = 255 and
// 0 stays 0. The alpha byte is left at 0.
std::uint32_t Expand565(std::uint16_t c) {
    const std::uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// The weights must add up to total. Mixing 255 and 0 with weights 2 and 1 out of 3 gives 170;
// fractions are cut off. The alpha byte comes out as 0 and is set by the caller.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t wa, std::uint32_t wb,
                  std::uint32_t total) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / total) << shift;
    }
    return out;
}

// The four colours of a block, alpha 255 (the fourth transparent black in DXT1's 3-colour
// mode).
void BlockColours(const std::uint8_t* block, bool dxt1, std::uint32_t colours[4]) {
    const std::uint16_t c0 = static_cast<std::uint16_t>(block[0] | block[1] << 8);
    const std::uint16_t c1 = static_cast<std::uint16_t>(block[2] | block[3] << 8);
    const std::uint32_t e0 = Expand565(c0), e1 = Expand565(c1);
    colours[0] = e0 | 0xFF000000u;
    colours[1] = e1 | 0xFF000000u;
    // The order of the raw 16-bit end colours selects the mode in DXT1 only; DXT3 and DXT5 carry
    // their own alpha and use four colours whatever the order.
    if (!dxt1 || c0 > c1) {
        colours[2] = Mix(e0, e1, 2, 1, 3) | 0xFF000000u;
        colours[3] = Mix(e0, e1, 1, 2, 3) | 0xFF000000u;
    } else {
        colours[2] = Mix(e0, e1, 1, 1, 2) | 0xFF000000u;
        colours[3] = 0;
    }
}

// The order of the two end values picks the table: a0 > a1 gives six steps between them, otherwise
// four steps plus fixed 0 and 255. For 200 and 60 the first step is (6 * 200 + 60) / 7 = 180.
void Dxt5Alphas(const std::uint8_t* block, std::uint32_t alphas[8]) {
    const std::uint32_t a0 = block[0], a1 = block[1];
    alphas[0] = a0;
    alphas[1] = a1;
    if (a0 > a1) {
        for (std::uint32_t i = 1; i <= 6; ++i) {
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (std::uint32_t i = 1; i <= 4; ++i) {
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

void DecodeBlocks(const DdsLayout& layout, const std::uint8_t* data,
                  std::vector<std::uint32_t>& out) {
    const std::uint32_t blockBytes = BlockBytes(layout.fourCC);
    const bool dxt1 = layout.fourCC == D3DFMT_DXT1;
    const std::uint32_t blocksWide = (layout.width + 3) / 4;
    const std::uint32_t blocksHigh = (layout.height + 3) / 4;
    for (std::uint32_t by = 0; by < blocksHigh; ++by) {
        for (std::uint32_t bx = 0; bx < blocksWide; ++bx) {
            // Blocks are stored row by row, left to right. In the 16-byte kinds the first 8 bytes
            // hold alpha and the last 8 the colours.
            const std::uint8_t* block = data + (std::size_t{by} * blocksWide + bx) * blockBytes;
            const std::uint8_t* colourBlock = dxt1 ? block : block + 8;
            std::uint32_t colours[4];
            BlockColours(colourBlock, dxt1, colours);
            std::uint32_t alphas[8];
            std::uint64_t alphaBits = 0;
            if (layout.fourCC == D3DFMT_DXT5) {
                Dxt5Alphas(block, alphas);
                // Six bytes make 48 bits, a 3-bit table index for each of the 16 texels, lowest
                // bits first.
                for (int i = 0; i < 6; ++i) {
                    alphaBits |= std::uint64_t{block[2 + i]} << (8 * i);
                }
            }
            // Two bits per texel, with the top-left texel in the lowest bits.
            const std::uint32_t indices = static_cast<std::uint32_t>(colourBlock[4]) |
                                          static_cast<std::uint32_t>(colourBlock[5]) << 8 |
                                          static_cast<std::uint32_t>(colourBlock[6]) << 16 |
                                          static_cast<std::uint32_t>(colourBlock[7]) << 24;
            for (std::uint32_t py = 0; py < 4; ++py) {
                for (std::uint32_t px = 0; px < 4; ++px) {
                    const std::uint32_t x = bx * 4 + px, y = by * 4 + py;
                    // Edge blocks hold 4 x 4 texels even where the image ends earlier. In an image
                    // 5 wide the second block supplies one column, and writing the others would
                    // spill into the next row or past the end.
                    if (x >= layout.width || y >= layout.height) {
                        continue;
                    }
                    const std::uint32_t texel = py * 4 + px;
                    std::uint32_t colour = colours[(indices >> (2 * texel)) & 3];
                    if (layout.fourCC == D3DFMT_DXT3) {
                        // Two texels share a byte, the left one in the low half: texel 5 is the
                        // high half of byte 2. Multiplying by 17 spreads 0 to 15 evenly over 0 to
                        // 255.
                        const std::uint32_t nibble = (block[texel / 2] >> (4 * (texel % 2))) & 0xF;
                        colour = (colour & 0xFFFFFF) | (nibble * 17) << 24;
                    } else if (layout.fourCC == D3DFMT_DXT5) {
                        // Texel 5, for example, takes its index from bits 15 to 17.
                        const std::uint32_t a = alphas[(alphaBits >> (3 * texel)) & 7];
                        colour = (colour & 0xFFFFFF) | a << 24;
                    }
                    out[std::size_t{y} * layout.width + x] = colour;
                }
            }
        }
    }
}

}  // namespace

// Refuses what the decoder has no path for: unknown block codes, odd pixel sizes and sides that
// are not allowed. The side check comes last, so header may be filled in although the result is
// false.
bool ReadDdsHeader(ImageBytes file, ImageHeader& header) {
    DdsLayout layout;
    if (!ReadLayout(file, layout)) {
        return false;
    }
    if (IsCompressed(layout) ? BlockBytes(layout.fourCC) == 0 : !UncompressedLayoutValid(layout)) {
        return false;
    }
    header.width = layout.width;
    header.height = layout.height;
    header.mipLevels = layout.mipLevels;
    header.format = FormatOf(layout);
    header.fileFormat = D3DXIFF_DDS;
    return ImageSidesAllowed(header.width, header.height);
}

// Parses the header again but checks only the layout and the data length. Block codes, pixel sizes
// and sides are checked by ReadDdsHeader, which has to accept the same file first.
bool DecodeDds(ImageBytes file, DecodedImage& image) {
    DdsLayout layout;
    if (!ReadLayout(file, layout)) {
        return false;
    }
    ByteReader reader(file);
    reader.Seek(kDataOffset);
    // Covers the first level only; a file cut short within it fails here, before the pixel buffer
    // is allocated.
    const auto data = reader.View(FirstLevelBytes(layout));
    if (reader.Failed()) {
        return false;
    }
    std::vector<std::uint32_t> pixels(std::size_t{layout.width} * layout.height);
    if (IsCompressed(layout)) {
        DecodeBlocks(layout, data.data(), pixels);
    } else {
        DecodeUncompressed(layout, data.data(), pixels);
    }
    // image is written only once decoding is complete, so a failure leaves it unchanged.
    image.width = layout.width;
    image.height = layout.height;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
