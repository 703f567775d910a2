/*
 * Writes a canvas as an 8-bit RGBA PNG through libpng, one row at a time, and reports failure as
 * false.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "demoassets/AssetFiles.h"

namespace demoassets {

bool WritePng(const std::string& path, const Canvas& canvas) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    // libpng reports an error by jumping back here with a nonzero value, which leads to the else
    // branch, so a failed call below needs no check of its own.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>(canvas.Width()) * 4);
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                const Rgba p = canvas.At(x, y);
                png_byte* out = &row[static_cast<std::size_t>(x) * 4];
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that it runs after a failure too; its result counts because buffered
    // bytes may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace demoassets
