// JPEG through libjpeg: baseline and progressive, colour or grey, to opaque BGRA. A file that ends
// before its image does is refused rather than padded with grey.
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void Escape(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1);
}

void OnMessage(j_common_ptr info, int level) {
    // The data source inserts a fake end marker when the data runs out and only warns.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        Escape(info);
    }
}

// Kept free of C++ objects with destructors: errors leave it by longjmp. With pixels null only
// the header is read.
bool Run(ImageBytes file, std::uint32_t* pixels, std::uint32_t* width, std::uint32_t* height) {
    jpeg_decompress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = Escape;
    trap.manager.emit_message = OnMessage;
    if (setjmp(trap.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (pixels == nullptr) {
        *width = info.image_width;
        *height = info.image_height;
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (info.image_width != *width || info.image_height != *height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(pixels + std::size_t{info.output_scanline} * *width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool ReadJpegHeader(ImageBytes file, ImageHeader& header) {
    std::uint32_t width = 0, height = 0;
    if (!Run(file, nullptr, &width, &height)) {
        return false;
    }
    header.width = width;
    header.height = height;
    header.mipLevels = 1;
    header.format = D3DFMT_X8R8G8B8;
    header.fileFormat = D3DXIFF_JPG;
    return ImageSidesAllowed(width, height);
}

bool DecodeJpeg(ImageBytes file, const ImageHeader& header, DecodedImage& image) {
    std::vector<std::uint32_t> pixels(std::size_t{header.width} * header.height);
    std::uint32_t width = header.width, height = header.height;
    if (!Run(file, pixels.data(), &width, &height)) {
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
