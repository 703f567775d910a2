// PNG through libpng's classic interface: palettes, grey, low bit depths and tRNS expanded to
// 8-bit BGRA, 16-bit samples stripped, interlacing handled; no gamma correction, so the stored
// samples reach the texture as they are.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "app/ByteReader.h"
#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

struct MemoryStream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* stream = static_cast<MemoryStream*>(png_get_io_ptr(png));
    if (count > stream->size - stream->position) {
        png_error(png, "truncated");
    }
    std::memcpy(out, stream->data + stream->position, count);
    stream->position += count;
}

void IgnoreWarning(png_structp, png_const_charp) {}

// A chunk length beyond the file is only a warning to libpng, which then allocates for it. No
// chunk can hold more than the file, and the rows and the inflater need far less than the
// margin, so a larger allocation is refused: libpng skips the chunk and finds the file short.
constexpr std::size_t kPngWorkingBytes = 1 << 20;

png_voidp BoundedMalloc(png_structp png, png_alloc_size_t size) {
    const auto* limit = static_cast<const std::size_t*>(png_get_mem_ptr(png));
    return size <= *limit ? std::malloc(size) : nullptr;
}

void Free(png_structp, png_voidp memory) {
    std::free(memory);
}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp on any error.
bool DecodeRows(ImageBytes file, std::uint32_t* pixels, std::uint32_t width, std::uint32_t height,
                png_bytep* rows) {
    std::size_t allocationLimit = file.size() + kPngWorkingBytes;
    png_structp png =
        png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning,
                                 &allocationLimit, BoundedMalloc, Free);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryStream stream{file.data(), file.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &stream, ReadFromMemory);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height) {
        png_error(png, "size changed");
    }
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
        png_error(png, "unexpected row layout");
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(pixels + std::size_t{y} * width);
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPngHeader(ImageBytes file, ImageHeader& header) {
    ByteReader reader(file);
    reader.Skip(8);
    const auto length = reader.View(4);
    const auto type = reader.View(4);
    const auto ihdr = reader.View(13);
    if (reader.Failed() || std::memcmp(type.data(), "IHDR", 4) != 0 || length[3] != 13) {
        return false;
    }
    auto bigEndian = [&](int at) {
        return static_cast<std::uint32_t>(ihdr[at]) << 24 |
               static_cast<std::uint32_t>(ihdr[at + 1]) << 16 |
               static_cast<std::uint32_t>(ihdr[at + 2]) << 8 | ihdr[at + 3];
    };
    header.width = bigEndian(0);
    header.height = bigEndian(4);
    header.mipLevels = 1;
    header.fileFormat = D3DXIFF_PNG;
    switch (ihdr[9]) {
        case PNG_COLOR_TYPE_GRAY:
            header.format = D3DFMT_L8;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            header.format = D3DFMT_A8L8;
            break;
        case PNG_COLOR_TYPE_PALETTE:
            header.format = D3DFMT_P8;
            break;
        case PNG_COLOR_TYPE_RGB:
            header.format = D3DFMT_X8R8G8B8;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            header.format = D3DFMT_A8R8G8B8;
            break;
        default:
            return false;
    }
    return ImageSidesAllowed(header.width, header.height);
}

bool DecodePng(ImageBytes file, const ImageHeader& header, DecodedImage& image) {
    std::vector<std::uint32_t> pixels(std::size_t{header.width} * header.height);
    std::vector<png_bytep> rows(header.height);
    if (!DecodeRows(file, pixels.data(), header.width, header.height, rows.data())) {
        return false;
    }
    image.width = header.width;
    image.height = header.height;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
