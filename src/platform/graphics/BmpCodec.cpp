// BMP: the header and its lengths checked here; uncompressed pixels decoded by stb_image, and
// run-length (RLE8, RLE4) pixels decoded here, since stb has no decoder for them.
#include <algorithm>
#include <array>
#include <cstring>

#include "app/ByteReader.h"
#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

// Values of the header's compression field; ReadBmpLayout refuses any other number.
constexpr std::uint32_t kBmpRgb = 0;
constexpr std::uint32_t kBmpRle8 = 1;
constexpr std::uint32_t kBmpRle4 = 2;
constexpr std::uint32_t kBmpBitFields = 3;
// The fields before the info header add up to this: 2 bytes of magic, 8 skipped and 4 of pixel
// offset. The header's own size counts from here, so a 40-byte header ends at byte 54.
constexpr std::uint32_t kBmpFileHeaderBytes = 14;

// Both offsets count from the start of the file. The height has lost its sign, and the palette
// count is filled in for run-length images only.
struct BmpLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBmpRgb;
    std::uint32_t alphaMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t paletteOffset = 0;
    std::uint32_t paletteCount = 0;

    bool RunLength() const { return compression == kBmpRle8 || compression == kBmpRle4; }
};

// Reads the fields strictly in file order and tests the reader's failure once, after the last of
// them. A true result also means the lengths fit the file, which the decoding below relies on.
bool ReadBmpLayout(ImageBytes file, BmpLayout& layout) {
    ByteReader reader(file);
    const auto magic = reader.View(2);
    reader.Skip(8);
    layout.pixelOffset = reader.U32();
    const std::uint32_t headerSize = reader.U32();
    std::int64_t width = 0, height = 0;
    std::uint32_t coloursUsed = 0;
    // The 12-byte header has unsigned 16-bit sides and no compression field, so such an image
    // stays kBmpRgb and cannot be top-down.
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
        reader.Skip(12);
        coloursUsed = reader.U32();
        reader.Skip(4);
        // The masks follow the first 40 header bytes in the order red, green, blue, alpha. Green
        // alone tells the 16-bit formats apart, so red and blue are skipped.
        if (layout.compression == kBmpBitFields) {
            reader.Skip(4);
            layout.greenMask = reader.U32();
            reader.Skip(4);
            // 40 bytes and four masks of 4 make 56. With a shorter header the next four bytes are
            // not a mask and must not be taken for alpha.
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
    // Each compression goes with certain depths only: RLE8 with 8 bits, RLE4 with 4, bit fields
    // with 16 or 32.
    const bool compressionKnown =
        layout.compression == kBmpRgb ||
        (layout.compression == kBmpBitFields && (bits == 16 || bits == 32)) ||
        (layout.compression == kBmpRle8 && bits == 8) ||
        (layout.compression == kBmpRle4 && bits == 4);
    // Run-length rows are always stored bottom-up.
    if (!bitsKnown || !compressionKnown || width <= 0 || height == 0 ||
        (layout.RunLength() && height < 0)) {
        return false;
    }
    // A negative height marks rows stored top-down. The 64-bit type matters here: -2147483648 has
    // no positive counterpart in 32 bits.
    const std::int64_t rows = height < 0 ? -height : height;
    if (!ImageSidesAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
        return false;
    }
    layout.width = static_cast<std::uint32_t>(width);
    layout.height = static_cast<std::uint32_t>(rows);
    layout.paletteOffset = kBmpFileHeaderBytes + headerSize;
    if (layout.pixelOffset < layout.paletteOffset) {
        return false;
    }
    // The length of run-length data is unknown until it is decoded, so only its start is checked.
    // The palette must fit between the header and the pixels. A colour count of 0 means the full
    // palette, 256 entries for 8 bits and 16 for 4; a larger count is refused first, which also
    // bounds the palette array filled later.
    if (layout.RunLength()) {
        const std::uint32_t most = 1u << bits;
        layout.paletteCount = coloursUsed == 0 ? most : coloursUsed;
        return layout.paletteCount <= most &&
               std::uint64_t{layout.paletteOffset} + layout.paletteCount * 4 <=
                   layout.pixelOffset &&
               layout.pixelOffset < file.size();
    }
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 *
    // 4 gives 12 bytes. The last row must have its padding too.
    const std::uint64_t rowBytes = (std::uint64_t{layout.width} * bits + 31) / 32 * 4;
    return std::uint64_t{layout.pixelOffset} + rowBytes * layout.height <= file.size();
}

D3DFORMAT BmpFormat(const BmpLayout& layout) {
    switch (layout.bitCount) {
        case 16:
            // 0x07E0 is a six-bit green. Without bit fields the mask is still 0, which gives the
            // 5-5-5 format.
            return layout.greenMask == 0x07E0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
        case 24:
            return D3DFMT_R8G8B8;
        case 32:
            return layout.alphaMask != 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        default:
            return D3DFMT_P8;
    }
}

// Palette indices of a run-length image, rows top to bottom. Runs are clipped at the row's end
// and deltas at the image's edges, so nothing is written outside it; pixels no code reaches keep
// index 0. The data must end with the end-of-image code, or run out only after the last row.
bool DecodeRunLength(ImageBytes file, const BmpLayout& layout, std::vector<std::uint8_t>& indices) {
    const std::uint32_t width = layout.width, height = layout.height;
    const bool fourBits = layout.compression == kBmpRle4;
    indices.assign(std::size_t{width} * height, 0);
    std::uint32_t x = 0, y = 0;  // y counts rows from the bottom
    // Once x reaches the width or y the height, further indices are dropped without moving on,
    // until a row-end or delta code changes the position.
    auto put = [&](std::uint8_t index) {
        if (x < width && y < height) {
            // Turns the bottom-up row round: with a height of 4 and a width of 10, x 2 of row y 0
            // lands at 3 * 10 + 2 = 32.
            indices[std::size_t{height - 1 - y} * width + x] = index;
            ++x;
        }
    };
    // The nth index of a run or a literal: RLE4 packs two in a byte, high nibble first.
    auto indexAt = [&](const std::uint8_t* bytes, std::uint32_t n) -> std::uint8_t {
        if (!fourBits) {
            return bytes[n];
        }
        // The byte 0x5A holds index 5 for even n and index 10 for odd n.
        const std::uint8_t b = bytes[n / 2];
        return n % 2 == 0 ? b >> 4 : b & 0x0F;
    };
    ByteReader reader(file);
    reader.Seek(layout.pixelOffset);
    while (true) {
        const std::uint8_t count = reader.U8();
        const std::uint8_t code = reader.U8();
        if (reader.Failed()) {
            // Only row-end and delta codes raise y, so data that stops without an end code must at
            // least have closed its last row.
            return y >= height;
        }
        if (count > 0) {
            for (std::uint32_t n = 0; n < count; ++n) {
                // An RLE4 run alternates the two halves of its one code byte: count 5 with code
                // 0x12 gives 1, 2, 1, 2, 1. Keeping n below 2 also keeps indexAt from reading past
                // that byte.
                put(indexAt(&code, fourBits ? n % 2 : 0));
            }
        } else if (code == 0) {
            x = 0;
            // Holding y at the height lets surplus row ends pass without effect.
            y = std::min(y + 1, height);
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            const std::uint8_t right = reader.U8();
            const std::uint8_t up = reader.U8();
            if (reader.Failed()) {
                return false;
            }
            // The move is relative to the current position, and the pixels it jumps over keep
            // index 0.
            x = std::min(x + right, width);
            y = std::min(y + up, height);
        } else {
            // A literal of code indices, padded to an even number of bytes.
            const std::uint32_t bytes = fourBits ? (code + 1u) / 2 : code;
            // Five RLE4 indices take 3 bytes and are read as 4. The padding byte has to be
            // consumed, or the next code pair would be read one byte out of step.
            const auto literal = reader.View(bytes + bytes % 2);
            if (reader.Failed()) {
                return false;
            }
            for (std::uint32_t n = 0; n < code; ++n) {
                put(indexAt(literal.data(), n));
            }
        }
    }
}

bool DecodeRunLengthBmp(ImageBytes file, const BmpLayout& layout, DecodedImage& image) {
    std::vector<std::uint8_t> indices;
    if (!DecodeRunLength(file, layout, indices)) {
        return false;
    }
    // Indices past the palette are black.
    std::array<std::uint32_t, 256> palette;
    // Filling all 256 entries first gives every possible 8-bit index a colour, however short the
    // file's palette is.
    palette.fill(0xFF000000u);
    const std::uint8_t* entry = file.data() + layout.paletteOffset;
    for (std::uint32_t i = 0; i < layout.paletteCount; ++i, entry += 4) {
        // Entries are stored blue, green, red and an unused byte, so the bytes 10 20 30 00 in hex
        // become 0xFF302010. Alpha is always set to opaque.
        palette[i] = 0xFF000000u | static_cast<std::uint32_t>(entry[2]) << 16 |
                     static_cast<std::uint32_t>(entry[1]) << 8 | entry[0];
    }
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(indices.size());
    std::transform(indices.begin(), indices.end(), image.pixels.begin(),
                   [&](std::uint8_t index) { return palette[index]; });
    return true;
}

}  // namespace

// Runs the same checks as decoding but touches no pixels; on failure the header is left as it was.
bool ReadBmpHeader(ImageBytes file, ImageHeader& header) {
    BmpLayout layout;
    if (!ReadBmpLayout(file, layout)) {
        return false;
    }
    header = {layout.width, layout.height, 1, BmpFormat(layout), D3DXIFF_BMP};
    return true;
}

// Reads the layout again because the choice of decoder depends on the compression, which is not
// among the values ReadBmpHeader passes on.
bool DecodeBmp(ImageBytes file, const ImageHeader& header, DecodedImage& image) {
    BmpLayout layout;
    if (!ReadBmpLayout(file, layout)) {
        return false;
    }
    return layout.RunLength() ? DecodeRunLengthBmp(file, layout, image)
                              : DecodeWithStb(file, header, image);
}

}  // namespace platform
