/*
 * Picks a codec from a file's leading bytes and holds what it returns to shared checks.
 * DecodeImage goes through ReadImageHeader first, so a decoder runs only on a file whose header
 * was accepted, and is then chosen by that header's fileFormat. Results are built in locals and
 * handed over once they pass.
 */
#include <cstring>
#include <utility>

#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

enum class Kind { kPng, kJpeg, kDds, kBmp, kPpm, kTga };

bool StartsWith(ImageBytes file, const char* signature, std::size_t length) {
    // The size test comes first, so memcmp never reads past the end of a short file.
    return file.size() >= length && std::memcmp(file.data(), signature, length) == 0;
}

Kind KindOf(ImageBytes file) {
    if (StartsWith(file, "\x89PNG\r\n\x1a\n", 8)) {
        return Kind::kPng;
    }
    if (StartsWith(file, "\xFF\xD8\xFF", 3)) {
        return Kind::kJpeg;
    }
    if (StartsWith(file, "DDS ", 4)) {
        return Kind::kDds;
    }
    if (StartsWith(file, "BM", 2)) {
        return Kind::kBmp;
    }
    if (StartsWith(file, "P5", 2) || StartsWith(file, "P6", 2)) {
        return Kind::kPpm;
    }
    // An empty or unrecognised file ends here too, leaving it to ReadTgaHeader to accept or
    // refuse.
    return Kind::kTga;
}

}  // namespace

bool ReadImageHeader(ImageBytes file, ImageHeader& header) {
    // Filled locally, so a refused file leaves the caller's header as it was.
    ImageHeader read;
    bool ok = false;
    switch (KindOf(file)) {
        case Kind::kPng:
            ok = ReadPngHeader(file, read);
            break;
        case Kind::kJpeg:
            ok = ReadJpegHeader(file, read);
            break;
        case Kind::kDds:
            ok = ReadDdsHeader(file, read);
            break;
        case Kind::kBmp:
            ok = ReadBmpHeader(file, read);
            break;
        case Kind::kPpm:
            ok = ReadPpmHeader(file, read);
            break;
        case Kind::kTga:
            ok = ReadTgaHeader(file, read);
            break;
    }
    if (!ok || !ImageSidesAllowed(read.width, read.height)) {
        return false;
    }
    header = read;
    return true;
}

// If the pixels fail after the header was accepted, header is already overwritten but image is
// untouched.
bool DecodeImage(ImageBytes file, ImageHeader& header, DecodedImage& image) {
    if (!ReadImageHeader(file, header)) {
        return false;
    }
    DecodedImage decoded;
    bool ok = false;
    switch (header.fileFormat) {
        case D3DXIFF_PNG:
            ok = DecodePng(file, header, decoded);
            break;
        case D3DXIFF_JPG:
            ok = DecodeJpeg(file, header, decoded);
            break;
        case D3DXIFF_DDS:
            ok = DecodeDds(file, decoded);
            break;
        case D3DXIFF_BMP:
            ok = DecodeBmp(file, header, decoded);
            break;
        case D3DXIFF_PPM:
            ok = DecodePpm(file, decoded);
            break;
        default:
            ok = DecodeWithStb(file, header, decoded);
            break;
    }
    // The pixels must fit the header: 4 x 2 needs exactly 8. Multiplying as size_t matches the
    // type of size().
    if (!ok || decoded.width != header.width || decoded.height != header.height ||
        decoded.pixels.size() != std::size_t{decoded.width} * decoded.height) {
        return false;
    }
    image = std::move(decoded);
    return true;
}

}  // namespace platform
