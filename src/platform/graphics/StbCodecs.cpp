// TGA, and the pixels of TGA and uncompressed BMP through stb_image. stb reads zeros past the
// end of its buffer, so each header is parsed here first and the pixel data it promises is
// checked against the file.
#include <stb_image.h>

#include <climits>

#include "app/ByteReader.h"
#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

// Header fields as stored in the file. ReadTgaLayout fills them before it checks them, so they
// mean something only after it returns true.
struct TgaLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t imageType = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t descriptor = 0;
};

bool TgaPixelsPresent(ImageBytes file, const TgaLayout& layout, std::uint64_t dataStart) {
    // Rounds up to whole bytes, so a 15-bit pixel takes 2.
    const std::uint64_t pixelBytes = (layout.bitCount + 7) / 8;
    const std::uint64_t total = std::uint64_t{layout.width} * layout.height;
    if (layout.imageType < 9) {
        // Types below 9 are uncompressed and their size follows from the sides: 4 by 2 pixels at
        // 24 bits need 24 bytes after dataStart. The 64-bit arithmetic keeps the product from
        // wrapping.
        return dataStart + total * pixelBytes <= file.size();
    }
    // Run-length packets: a count byte, then one pixel (a run) or count pixels (raw).
    std::uint64_t position = dataStart;
    std::uint64_t covered = 0;
    while (covered < total) {
        if (position >= file.size()) {
            return false;
        }
        const std::uint8_t packet = file[static_cast<std::size_t>(position)];
        const std::uint64_t count = (packet & 0x7F) + 1u;
        // At 24 bits, packet 0x82 is a run of 3 pixels and takes 4 bytes, while 0x02 is 3 raw
        // pixels and takes 10. The last packet may cover more pixels than remain; only its bytes
        // must be present.
        position += 1 + ((packet & 0x80) ? pixelBytes : count * pixelBytes);
        if (position > file.size()) {
            return false;
        }
        covered += count;
    }
    return true;
}

// The reads and skips add up to the 18 bytes of the fixed header and must stay in this order.
// Failure is tested once after them, before a field is used.
bool ReadTgaLayout(ImageBytes file, TgaLayout& layout) {
    ByteReader reader(file);
    const std::uint32_t idLength = reader.U8();
    const std::uint32_t colourMapType = reader.U8();
    layout.imageType = reader.U8();
    reader.Skip(2);
    const std::uint32_t colourMapLength = reader.U16();
    const std::uint32_t colourMapBits = reader.U8();
    reader.Skip(4);
    layout.width = reader.U16();
    layout.height = reader.U16();
    layout.bitCount = reader.U8();
    layout.descriptor = reader.U8();
    if (reader.Failed() || colourMapType > 1) {
        return false;
    }
    const std::uint32_t type = layout.imageType;
    const std::uint32_t bits = layout.bitCount;
    if (colourMapType == 1) {
        const bool mapBitsKnown = colourMapBits == 8 || colourMapBits == 15 ||
                                  colourMapBits == 16 || colourMapBits == 24 || colourMapBits == 32;
        // With a colour map the pixels are indices, so their depth is 8 or 16 bits and only types
        // 1 and 9 fit.
        if ((type != 1 && type != 9) || !mapBitsKnown || (bits != 8 && bits != 16)) {
            return false;
        }
    } else {
        // Types 2 and 3 are plain colour and grey; 10 and 11 are their run-length forms.
        const bool typeKnown = type == 2 || type == 3 || type == 10 || type == 11;
        const bool bitsKnown = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
        if (!typeKnown || !bitsKnown) {
            return false;
        }
    }
    if (!ImageSidesAllowed(layout.width, layout.height)) {
        return false;
    }
    const std::uint64_t mapBytes =
        colourMapType == 1 ? std::uint64_t{colourMapLength} * ((colourMapBits + 7) / 8) : 0;
    // Pixels follow the header, the identifier and the map. With no identifier and 256 map entries
    // of 24 bits they start at 18 + 768 = 786.
    return TgaPixelsPresent(file, layout, 18 + std::uint64_t{idLength} + mapBytes);
}

D3DFORMAT TgaFormat(const TgaLayout& layout) {
    if (layout.imageType == 1 || layout.imageType == 9) {
        return D3DFMT_P8;
    }
    if (layout.imageType == 3 || layout.imageType == 11) {
        return D3DFMT_L8;
    }
    switch (layout.bitCount) {
        case 32:
            return D3DFMT_A8R8G8B8;
        case 24:
            return D3DFMT_R8G8B8;
        case 16:
            // The low four descriptor bits count the alpha bits per pixel, so the sixteenth bit is
            // alpha only when they are not zero.
            return (layout.descriptor & 0xF) != 0 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        default:
            return D3DFMT_X1R5G5B5;
    }
}

}  // namespace

bool ReadTgaHeader(ImageBytes file, ImageHeader& header) {
    TgaLayout layout;
    if (!ReadTgaLayout(file, layout)) {
        return false;
    }
    // Assigned only once the layout has passed, so a refused file leaves the caller's header
    // unchanged.
    header = {layout.width, layout.height, 1, TgaFormat(layout), D3DXIFF_TGA};
    return true;
}

// The header must describe this same file. The image is written only at the end, so a failure
// leaves it as it was.
bool DecodeWithStb(ImageBytes file, const ImageHeader& header, DecodedImage& image) {
    // stb_image takes the length as an int, so a larger file cannot be passed on.
    if (file.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels gives four bytes per pixel whatever the file stores, which the copy
    // loop below depends on.
    stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                          &height, &channels, 4);
    if (rgba == nullptr) {
        return false;
    }
    // The loop below is sized by the header but reads the stb_image buffer, so differing sides
    // could take it past the end.
    if (static_cast<std::uint32_t>(width) != header.width ||
        static_cast<std::uint32_t>(height) != header.height) {
        stbi_image_free(rgba);
        return false;
    }
    // A 32-bit BMP without an alpha mask stores an unused fourth byte, not alpha.
    const bool opaque = header.fileFormat == D3DXIFF_BMP && header.format == D3DFMT_X8R8G8B8;
    std::vector<std::uint32_t> pixels(std::size_t{header.width} * header.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        const std::uint32_t alpha = opaque ? 0xFFu : p[3];
        // Reorders red, green, blue, alpha bytes into an ARGB word: 255, 128, 0, 255 becomes
        // 0xFFFF8000.
        pixels[i] = alpha << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                    static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    image.width = header.width;
    image.height = header.height;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
