/*
 * Gives pixels their transparency, either by matching a key colour or by copying an alpha plane
 * from a file. Each method locks the surface, edits pixels in place and unlocks; a failed lock
 * changes nothing. Colour bits stay as they were, so a later call can replace the alpha of an
 * earlier one.
 */
#include "gfx/TextureClasses.h"

#include <algorithm>
#include <cstring>

#include "app/ByteReader.h"
#include "archive/FileData.h"

namespace {

constexpr char kAlphaSignature[] = "QUILMAR_ALPHA_LF";
// Leaves out the literal's terminating zero, which the file does not store.
constexpr std::size_t kSignatureSize = 16;
constexpr std::size_t kAlphaHeaderSize = 24;

}  // namespace

void TextureA8R8G8B8::SetColorKey(int red, int green, int blue) {
    int pitch = 0;
    std::uint8_t* bits = Lock(&pitch);
    if (bits == nullptr) {
        return;
    }
    const int width = CoveredWidth();
    const int height = CoveredHeight();
    const auto r = static_cast<std::uint8_t>(red);
    const auto g = static_cast<std::uint8_t>(green);
    const auto b = static_cast<std::uint8_t>(blue);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = PixelAt(bits, pitch, x, y);
            // Bytes lie in memory as blue, green, red, alpha. Non-matching pixels become fully
            // opaque, losing any alpha loaded before.
            pixel[3] = pixel[0] == b && pixel[1] == g && pixel[2] == r ? 0 : 0xFF;
        }
    }
    Unlock();
}

int TextureA8R8G8B8::LoadAlpha(std::string_view fileName) {
    FileData file;
    if (file.Load(fileName) == nullptr) {
        return 0;
    }
    ByteReader reader(file.Bytes());
    const std::span<const std::uint8_t> signature = reader.View(kSignatureSize);
    const std::uint32_t fileWidth = reader.U32();
    const std::uint32_t fileHeight = reader.U32();
    // The size product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass for
    // any file.
    if (reader.Failed() || std::memcmp(signature.data(), kAlphaSignature, kSignatureSize) != 0 ||
        !reader.Has(static_cast<std::uint64_t>(fileWidth) * fileHeight)) {
        return 0;
    }
    const std::uint32_t width =
        std::min({fileWidth, static_cast<std::uint32_t>(RequestedWidth()), LevelDesc().Width});
    const std::uint32_t height =
        std::min({fileHeight, static_cast<std::uint32_t>(RequestedHeight()), LevelDesc().Height});
    int pitch = 0;
    std::uint8_t* bits = Lock(&pitch);
    if (bits == nullptr) {
        return 0;
    }
    const std::uint8_t* alpha = file.GetData() + kAlphaHeaderSize;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            PixelAt(bits, pitch, static_cast<int>(x), static_cast<int>(y))[3] =
                alpha[static_cast<std::size_t>(y) * fileWidth + x];
        }
    }
    Unlock();
    return 1;
}

void TextureA1R5G5B5::SetColorKey(int red, int green, int blue) {
    int pitch = 0;
    std::uint8_t* bits = Lock(&pitch);
    if (bits == nullptr) {
        return;
    }
    const int width = CoveredWidth();
    const int height = CoveredHeight();
    const std::uint32_t key = texture_pixels::Pack555(red, green, blue);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = PixelAt(bits, pitch, x, y);
            std::uint32_t value = pixel[0] | static_cast<std::uint32_t>(pixel[1]) << 8;
            // The alpha bit is masked out of the comparison, so already transparent pixels can
            // match again.
            value = (value & 0x7FFF) == key ? value & 0x7FFF : value | 0x8000;
            texture_pixels::Store<2>(pixel, value);
        }
    }
    Unlock();
}
