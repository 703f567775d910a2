// BMP, TGA and PPM. stb_image decodes them, but it reads zeros past the end of its buffer, so
// each header is parsed here first and the pixel data it promises is checked against the file.
#include <stb_image.h>

#include <cctype>
#include <climits>
#include <cstring>

#include "app/ByteReader.h"
#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

constexpr std::uint32_t kBmpRgb = 0;
constexpr std::uint32_t kBmpBitFields = 3;
constexpr std::uint32_t kBmpFileHeaderBytes = 14;

struct BmpLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBmpRgb;
    std::uint32_t alphaMask = 0;
    std::uint32_t greenMask = 0;
};

bool ReadBmpLayout(ImageBytes file, BmpLayout& layout) {
    ByteReader reader(file);
    const auto magic = reader.View(2);
    reader.Skip(8);
    const std::uint32_t pixelOffset = reader.U32();
    const std::uint32_t headerSize = reader.U32();
    std::int64_t width = 0, height = 0;
    if (headerSize == 12) {
        width = reader.U16();
        height = reader.U16();
        reader.Skip(2);
        layout.bitCount = reader.U16();
    } else if (headerSize >= 40) {
        width = reader.I32();
        height = reader.I32();
        reader.Skip(2);
        layout.bitCount = reader.U16();
        layout.compression = reader.U32();
        reader.Skip(20);
        if (layout.compression == kBmpBitFields) {
            reader.Skip(4);
            layout.greenMask = reader.U32();
            reader.Skip(4);
            if (headerSize >= 56) {
                layout.alphaMask = reader.U32();
            }
        }
    } else {
        return false;
    }
    if (reader.Failed() || std::memcmp(magic.data(), "BM", 2) != 0) {
        return false;
    }
    const std::uint32_t bits = layout.bitCount;
    const bool bitsKnown =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool compressionKnown =
        layout.compression == kBmpRgb ||
        (layout.compression == kBmpBitFields && (bits == 16 || bits == 32));
    if (!bitsKnown || !compressionKnown || width <= 0 || height == 0) {
        return false;
    }
    const std::int64_t rows = height < 0 ? -height : height;
    if (!ImageSidesAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
        return false;
    }
    layout.width = static_cast<std::uint32_t>(width);
    layout.height = static_cast<std::uint32_t>(rows);
    const std::uint64_t rowBytes = (std::uint64_t{layout.width} * bits + 31) / 32 * 4;
    return pixelOffset >= kBmpFileHeaderBytes + headerSize &&
           std::uint64_t{pixelOffset} + rowBytes * layout.height <= file.size();
}

D3DFORMAT BmpFormat(const BmpLayout& layout) {
    switch (layout.bitCount) {
        case 16:
            return layout.greenMask == 0x07E0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
        case 24:
            return D3DFMT_R8G8B8;
        case 32:
            return layout.alphaMask != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        default:
            return D3DFMT_P8;
    }
}

struct TgaLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t imageType = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t descriptor = 0;
};

bool TgaPixelsPresent(ImageBytes file, const TgaLayout& layout, std::uint64_t dataStart) {
    const std::uint64_t pixelBytes = (layout.bitCount + 7) / 8;
    const std::uint64_t total = std::uint64_t{layout.width} * layout.height;
    if (layout.imageType < 9) {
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
        position += 1 + ((packet & 0x80) ? pixelBytes : count * pixelBytes);
        if (position > file.size()) {
            return false;
        }
        covered += count;
    }
    return true;
}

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
        if ((type != 1 && type != 9) || !mapBitsKnown || (bits != 8 && bits != 16)) {
            return false;
        }
    } else {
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
            return (layout.descriptor & 0xF) != 0 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        default:
            return D3DFMT_X1R5G5B5;
    }
}

// One decimal header field of a PPM, after whitespace and comments.
bool PpmNumber(ImageBytes file, std::size_t& position, std::uint32_t& value) {
    while (position < file.size()) {
        const int c = file[position];
        if (c == '#') {
            while (position < file.size() && file[position] != '\n') {
                ++position;
            }
        } else if (std::isspace(c)) {
            ++position;
        } else {
            break;
        }
    }
    std::uint64_t number = 0;
    const std::size_t start = position;
    while (position < file.size() && std::isdigit(file[position]) && number <= UINT32_MAX) {
        number = number * 10 + (file[position] - '0');
        ++position;
    }
    if (position == start || number > UINT32_MAX) {
        return false;
    }
    value = static_cast<std::uint32_t>(number);
    return true;
}

bool ReadPpmLayout(ImageBytes file, std::uint32_t& width, std::uint32_t& height, bool& colour) {
    if (file.size() < 2 || file[0] != 'P' || (file[1] != '5' && file[1] != '6')) {
        return false;
    }
    colour = file[1] == '6';
    std::size_t position = 2;
    std::uint32_t maximum = 0;
    if (!PpmNumber(file, position, width) || !PpmNumber(file, position, height) ||
        !PpmNumber(file, position, maximum)) {
        return false;
    }
    // Samples are taken as they are: only the two full ranges give the right colours.
    if ((maximum != 255 && maximum != 65535) || position >= file.size() ||
        !std::isspace(file[position]) || !ImageSidesAllowed(width, height)) {
        return false;
    }
    const std::uint64_t sampleBytes = maximum > 255 ? 2 : 1;
    const std::uint64_t dataBytes = std::uint64_t{width} * height * (colour ? 3 : 1) * sampleBytes;
    return position + 1 + dataBytes <= file.size();
}

}  // namespace

bool ReadBmpHeader(ImageBytes file, ImageHeader& header) {
    BmpLayout layout;
    if (!ReadBmpLayout(file, layout)) {
        return false;
    }
    header = {layout.width, layout.height, 1, BmpFormat(layout), D3DXIFF_BMP};
    return true;
}

bool ReadTgaHeader(ImageBytes file, ImageHeader& header) {
    TgaLayout layout;
    if (!ReadTgaLayout(file, layout)) {
        return false;
    }
    header = {layout.width, layout.height, 1, TgaFormat(layout), D3DXIFF_TGA};
    return true;
}

bool ReadPpmHeader(ImageBytes file, ImageHeader& header) {
    std::uint32_t width = 0, height = 0;
    bool colour = false;
    if (!ReadPpmLayout(file, width, height, colour)) {
        return false;
    }
    header = {width, height, 1, colour ? D3DFMT_X8R8G8B8 : D3DFMT_L8, D3DXIFF_PPM};
    return true;
}

bool DecodeWithStb(ImageBytes file, const ImageHeader& header, DecodedImage& image) {
    if (file.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                          &height, &channels, 4);
    if (rgba == nullptr) {
        return false;
    }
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
