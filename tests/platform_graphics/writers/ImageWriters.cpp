/*
 * Encodes a block of 32-bit pixels into complete PNG, JPEG, BMP, TGA, PPM and DDS files held in
 * memory. A pixel has alpha in its top byte, then red, green and blue, and rows are stored top row
 * first with no gaps, so pixel x, y sits at y * width + x. PNG and JPEG go through libpng and
 * libjpeg, while the other formats are built field by field in a ByteWriter, so the order of the
 * writes is the file layout. Sizes are not checked against the pixel count, so callers must pass
 * at least width * height pixels.
 */
#include "platform_graphics/writers/ImageWriters.h"

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstring>

#include "app/ByteWriter.h"

namespace test_images {
namespace {

std::uint8_t A(std::uint32_t c) {
    return static_cast<std::uint8_t>(c >> 24);
}
std::uint8_t R(std::uint32_t c) {
    return static_cast<std::uint8_t>(c >> 16);
}
std::uint8_t G(std::uint32_t c) {
    return static_cast<std::uint8_t>(c >> 8);
}
std::uint8_t B(std::uint32_t c) {
    return static_cast<std::uint8_t>(c);
}

// libpng calls this for each piece of output. The io pointer is the Bytes object that WritePng
// hands to png_set_write_fn, so that object has to outlive the write calls.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// An explicit empty flush is needed because libpng, given a null one, falls back to a default that
// treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// Collects distinct values in order of first appearance, so the result is the same on every call
// with the same pixels. Alpha is part of the comparison: two pixels with equal RGB but different
// alpha get separate entries. The linear search suits small palettes.
std::vector<std::uint32_t> PaletteOf(const Pixels& pixels) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t c : pixels) {
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) {
            palette.push_back(c);
        }
    }
    return palette;
}

}  // namespace

// The depth must be 8 or 16 for the row code to emit samples. A grey kind takes its level from
// blue alone, so it expects pixels whose red, green and blue agree. For kPalette an index is one
// byte, which limits the image to 256 distinct colours.
Bytes WritePng(int width, int height, const Pixels& pixels, PngKind kind, int depth) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to be set before the calls that can
    // fail. A failed write gives an empty result rather than a partial file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, NoFlush);
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int channels = 4;
    switch (kind) {
        case PngKind::kRgb:
            colourType = PNG_COLOR_TYPE_RGB;
            channels = 3;
            break;
        case PngKind::kGrey:
            colourType = PNG_COLOR_TYPE_GRAY;
            channels = 1;
            break;
        case PngKind::kGreyAlpha:
            colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            break;
        case PngKind::kPalette:
            colourType = PNG_COLOR_TYPE_PALETTE;
            channels = 1;
            break;
        default:
            break;
    }
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::vector<std::uint32_t> palette =
        kind == PngKind::kPalette ? PaletteOf(pixels) : std::vector<std::uint32_t>();
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    // Colours and alphas are filled in step, so entry i of the transparency table belongs to entry
    // i of the palette.
    for (std::uint32_t c : palette) {
        colours.push_back({R(c), G(c), B(c)});
        alphas.push_back(A(c));
    }
    if (kind == PngKind::kPalette) {
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    // This writes the chunks that precede the image data, so the header, palette and transparency
    // must be set by now.
    png_write_info(png, info);
    const int bytesPerSample = depth / 8;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * channels * bytesPerSample);
    for (int y = 0; y < height; ++y) {
        std::size_t at = 0;
        // At depth 16 the sample is written twice, which scales it exactly: 0xAB becomes 0xABAB,
        // and 255 becomes 65535. Byte order does not matter as both halves are equal.
        auto put = [&](std::uint8_t sample) {
            for (int i = 0; i < bytesPerSample; ++i) {
                row[at++] = sample;
            }
        };
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
            switch (kind) {
                case PngKind::kRgba:
                    put(R(c)), put(G(c)), put(B(c)), put(A(c));
                    break;
                case PngKind::kRgb:
                    put(R(c)), put(G(c)), put(B(c));
                    break;
                case PngKind::kGrey:
                    put(B(c));
                    break;
                case PngKind::kGreyAlpha:
                    put(B(c)), put(A(c));
                    break;
                case PngKind::kPalette:
                    put(static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) -
                                                  palette.begin()));
                    break;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Alpha is dropped, and grey output takes its level from blue. The standard error manager is used,
// whose fatal error handler exits the process, so no failure value comes back to the caller.
Bytes WriteJpeg(int width, int height, const Pixels& pixels, bool grey, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and grows it as needed. Ownership
    // passes to this function, which is why it is freed at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, as this call would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * info.input_components);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
            if (grey) {
                row[x] = B(c);
            } else {
                row[x * 3] = R(c), row[x * 3 + 1] = G(c), row[x * 3 + 2] = B(c);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer pointer and size are final only after jpeg_finish_compress, so the copy can't be
    // made earlier.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

namespace {

// Writes the 14-byte file header, the 40-byte info header and the palette, leaving the writer
// where pixel data starts. With two palette entries that offset is 14 + 40 + 8 = 62. A negative
// height marks rows stored top first.
void BmpHeader(ByteWriter& w, int width, int height, int bits, std::uint32_t compression,
               const Pixels& palette, std::uint32_t dataBytes) {
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    w.Append("BM");
    w.U32(offset + dataBytes);
    w.U32(0);
    w.U32(offset);
    w.U32(40);
    w.I32(width);
    w.I32(height);
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(bits));
    w.U32(compression);
    w.U32(dataBytes);
    w.U32(2835);
    w.U32(2835);
    w.U32(static_cast<std::uint32_t>(palette.size()));
    w.U32(0);
    for (std::uint32_t c : palette) {
        // Palette entries are blue, green, red and a zero byte, so alpha does not survive in
        // indexed images.
        w.U8(B(c)), w.U8(G(c)), w.U8(R(c)), w.U8(0);
    }
}

// Expects the colour to be in the palette; a missing one yields the palette size, one past the
// last entry. The cast keeps indices right up to 255.
std::uint8_t IndexOf(const Pixels& palette, std::uint32_t c) {
    return static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) -
                                     palette.begin());
}

// Runs of two or more equal indices become runs, stretches of three or more others literals,
// and what is left runs of one.
void EncodeRunLengthRow(ByteWriter& w, const std::vector<std::uint8_t>& row, bool fourBits) {
    // Length of the run of equal indices starting at x, at least 1. It stops at 255 because the
    // count is stored in one byte, so 300 equal pixels become runs of 255 and 45.
    auto runAt = [&](std::size_t x) {
        std::size_t run = 1;
        while (x + run < row.size() && run < 255 && row[x + run] == row[x]) {
            ++run;
        }
        return run;
    };
    for (std::size_t x = 0; x < row.size();) {
        std::size_t run = runAt(x);
        if (run >= 2) {
            w.U8(static_cast<std::uint8_t>(run));
            // In 4-bit data a run alternates between the high and low half of the byte, so index 5
            // is stored as 0x55 to repeat one colour.
            w.U8(fourBits ? static_cast<std::uint8_t>(row[x] << 4 | row[x]) : row[x]);
            x += run;
            continue;
        }
        std::size_t literal = 0;
        while (x + literal < row.size() && literal < 255 && runAt(x + literal) == 1) {
            ++literal;
        }
        // A literal starts with a zero byte and its count, but counts 0, 1 and 2 after a zero mean
        // end of line, end of bitmap and a position jump. Shorter stretches are therefore written
        // as runs of one.
        if (literal < 3) {
            w.U8(1);
            w.U8(fourBits ? static_cast<std::uint8_t>(row[x] << 4) : row[x]);
            ++x;
            continue;
        }
        w.U8(0);
        w.U8(static_cast<std::uint8_t>(literal));
        const std::size_t start = w.Size();
        // In 4-bit mode two indices share a byte, high half first, and an odd last one gets a zero
        // low half. Indices 1, 2, 3 give 00 03 12 30.
        for (std::size_t n = 0; n < literal; n += fourBits ? 2 : 1) {
            const std::uint8_t low = fourBits && n + 1 < literal ? row[x + n + 1] : 0;
            w.U8(fourBits ? static_cast<std::uint8_t>(row[x + n] << 4 | low) : row[x + n]);
        }
        // Literal data must fill an even number of bytes. In 8-bit mode indices 1, 2, 3 give 00 03
        // 01 02 03 and one more 00.
        if ((w.Size() - start) % 2 != 0) {
            w.U8(0);
        }
        x += literal;
    }
}

}  // namespace

Bytes WriteBmp(int width, int height, const Pixels& pixels, int bits, bool topDown) {
    const std::vector<std::uint32_t> palette = bits == 8 ? PaletteOf(pixels) : Pixels();
    // Rows are padded to a multiple of four bytes. Three pixels at 24 bits take 9 bytes, and (72 +
    // 31) / 32 * 4 gives 12.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
    ByteWriter w;
    BmpHeader(w, width, topDown ? -height : height, bits, 0, palette, rowBytes * height);
    for (int i = 0; i < height; ++i) {
        // BMP stores the bottom row first unless the header's height is negative, so this choice
        // must match the sign passed to BmpHeader.
        const int y = topDown ? i : height - 1 - i;
        const std::size_t start = w.Size();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + x];
            if (bits == 8) {
                w.U8(IndexOf(palette, c));
            } else {
                w.U8(B(c)), w.U8(G(c)), w.U8(R(c));
                if (bits == 32) {
                    w.U8(A(c));
                }
            }
        }
        while (w.Size() - start < rowBytes) {
            w.U8(0);
        }
    }
    return w.Bytes();
}

// Indices must fit the depth: up to 256 distinct colours for 8 bits and 16 for 4 bits. Rows are
// always written bottom first.
Bytes WriteBmpRunLength(int width, int height, const Pixels& pixels, int bits) {
    ByteWriter data;
    const Pixels palette = PaletteOf(pixels);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < width; ++x) {
            row.push_back(IndexOf(palette, pixels[static_cast<std::size_t>(y) * width + x]));
        }
        EncodeRunLengthRow(data, row, bits == 4);
        data.U8(0);
        // After a zero byte, 0 ends the line and 1 ends the bitmap, so the last row written, y ==
        // 0, closes the stream.
        data.U8(y == 0 ? 1 : 0);
    }
    return WriteBmpRunLengthData(width, height, bits, palette, data.Bytes());
}

// Wraps an already encoded stream without checking it against the size or palette, so callers can
// supply hand-made data. Compression 1 stands for 8-bit runs and 2 for 4-bit runs.
Bytes WriteBmpRunLengthData(int width, int height, int bits, const Pixels& palette,
                            const Bytes& data) {
    ByteWriter w;
    BmpHeader(w, width, height, bits, bits == 8 ? 1 : 2, palette,
              static_cast<std::uint32_t>(data.size()));
    w.Append(data.data(), data.size());
    return w.Bytes();
}

Bytes WriteTga(int width, int height, const Pixels& pixels, int bits, bool rle, bool topDown) {
    ByteWriter w;
    w.U8(0);
    w.U8(0);
    w.U8(rle ? 10 : 2);
    w.U16(0), w.U16(0), w.U8(0);
    w.U16(0), w.U16(0);
    w.U16(static_cast<std::uint16_t>(width));
    w.U16(static_cast<std::uint16_t>(height));
    w.U8(static_cast<std::uint8_t>(bits));
    // The low bits give the number of alpha bits per pixel and 0x20 says the first row is the top
    // one. A 32-bit top-down image gets 0x28.
    w.U8(static_cast<std::uint8_t>((bits == 32 ? 8 : 0) | (topDown ? 0x20 : 0)));
    auto pixel = [&](std::uint32_t c) {
        w.U8(B(c)), w.U8(G(c)), w.U8(R(c));
        if (bits == 32) {
            w.U8(A(c));
        }
    };
    for (int i = 0; i < height; ++i) {
        const int y = topDown ? i : height - 1 - i;
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        if (!rle) {
            for (int x = 0; x < width; ++x) {
                pixel(row[x]);
            }
            continue;
        }
        // Runs of equal pixels become run packets, the rest raw packets of one pixel.
        for (int x = 0; x < width;) {
            int run = 1;
            // Runs stop at the row's end and at 128 pixels, as the packet byte has seven bits for
            // the length minus one.
            while (x + run < width && run < 128 && row[x + run] == row[x]) {
                ++run;
            }
            // The high bit marks a run: five equal pixels give 0x84 and one pixel value, while a
            // single pixel gives 0 and its value.
            w.U8(static_cast<std::uint8_t>(run > 1 ? 0x80 | (run - 1) : 0));
            pixel(row[x]);
            x += run;
        }
    }
    return w.Bytes();
}

Bytes WritePpm(int width, int height, const Pixels& pixels, std::uint32_t maximum) {
    ByteWriter w;
    char header[64];
    std::snprintf(header, sizeof header, "P6\n# test\n%d %d\n%u\n", width, height, maximum);
    w.Append(header);
    for (std::uint32_t c : pixels) {
        for (std::uint32_t sample : {R(c), G(c), B(c)}) {
            // Rescales from 0..255 to 0..maximum, rounding to nearest. With maximum 15, sample 200
            // gives (3000 + 127) / 255 = 12, where plain division would give 11.
            const std::uint32_t value = (sample * maximum + 127) / 255;
            // Samples take two bytes, high byte first, once the maximum no longer fits in one.
            if (maximum > 255) {
                w.U8(static_cast<std::uint8_t>(value >> 8));
            }
            w.U8(static_cast<std::uint8_t>(value));
        }
    }
    return w.Bytes();
}

namespace {

// Writes the magic and the 124-byte header, 128 bytes in all, with height before width. The pixel
// format part is described either by bit count and masks or by the four-character code; the
// callers set the other to zero.
void DdsHeader(ByteWriter& w, int width, int height, std::uint32_t formatFlags,
               std::uint32_t fourCC, std::uint32_t bits, const std::uint32_t masks[4]) {
    w.Append("DDS ");
    w.U32(124);
    w.U32(0x1 | 0x2 | 0x4 | 0x1000);
    w.U32(static_cast<std::uint32_t>(height));
    w.U32(static_cast<std::uint32_t>(width));
    w.U32(0);
    w.U32(0);
    w.U32(1);
    for (int i = 0; i < 11; ++i) {
        w.U32(0);
    }
    w.U32(32);
    w.U32(formatFlags);
    w.U32(fourCC);
    w.U32(bits);
    for (int i = 0; i < 4; ++i) {
        w.U32(masks[i]);
    }
    w.U32(0x1000);
    w.U32(0), w.U32(0), w.U32(0), w.U32(0);
}

}  // namespace

Bytes WriteDdsArgb(int width, int height, const Pixels& pixels) {
    ByteWriter w;
    // Masks are in the order red, green, blue, alpha and match the bit positions of the packed
    // pixels, so values are written unchanged.
    const std::uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    DdsHeader(w, width, height, 0x41, 0, 32, masks);
    for (std::uint32_t c : pixels) {
        w.U32(c);
    }
    return w.Bytes();
}

Bytes WriteDdsBlocks(int width, int height, const char* fourCC, const Bytes& blocks) {
    ByteWriter w;
    const std::uint32_t masks[4] = {};
    std::uint32_t code;
    // Copies exactly four characters, so fourCC must point to at least that many; a terminator is
    // not needed.
    std::memcpy(&code, fourCC, 4);
    DdsHeader(w, width, height, 0x4, code, 0, masks);
    w.Append(blocks.data(), blocks.size());
    return w.Bytes();
}

}  // namespace test_images
