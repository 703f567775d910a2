// Writers of small image files for tests. Pixels are 0xAARRGGBB, rows top to bottom; each
// writer stores them in its format's own layout and order.
#pragma once

#include <cstdint>
#include <vector>

namespace test_images {

using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::uint32_t>;

enum class PngKind { kRgba, kRgb, kGrey, kGreyAlpha, kPalette };

// kGrey takes the blue byte as the level; kPalette numbers the distinct colours in order of
// first use (at most 256) and stores their alpha in a tRNS chunk. depth 16 writes each 8-bit
// sample twice (kRgba, kRgb and kGrey only).
Bytes WritePng(int width, int height, const Pixels& pixels, PngKind kind, int depth = 8);

// Baseline JPEG at the given quality; grey takes the blue byte.
Bytes WriteJpeg(int width, int height, const Pixels& pixels, bool grey, int quality = 100);

// bits 8 (a palette of the distinct colours), 24 or 32 (alpha in the fourth byte, no masks);
// rows bottom-up unless topDown.
Bytes WriteBmp(int width, int height, const Pixels& pixels, int bits, bool topDown = false);

// Run-length BMP of 8 (RLE8) or 4 bits (RLE4, at most 16 colours): runs, literals (with their
// padding), an end of line after each row and the end of the image after the last.
Bytes WriteBmpRunLength(int width, int height, const Pixels& pixels, int bits);
// A run-length BMP of the given codes and palette.
Bytes WriteBmpRunLengthData(int width, int height, int bits, const Pixels& palette,
                            const Bytes& data);

// Uncompressed or run-length true-colour TGA of 24 or 32 bits; rows bottom-up unless topDown.
Bytes WriteTga(int width, int height, const Pixels& pixels, int bits, bool rle,
               bool topDown = false);

// Binary colour PPM of a maximum from 1 to 65535: each 8-bit sample s is written as
// s × maximum / 255, rounded, in two big-endian bytes above a maximum of 255.
Bytes WritePpm(int width, int height, const Pixels& pixels, std::uint32_t maximum = 255);

// Uncompressed 32-bit A8R8G8B8 DDS.
Bytes WriteDdsArgb(int width, int height, const Pixels& pixels);
// A DDS of blocks already encoded ("DXT1", "DXT3" or "DXT5").
Bytes WriteDdsBlocks(int width, int height, const char* fourCC, const Bytes& blocks);

}  // namespace test_images
