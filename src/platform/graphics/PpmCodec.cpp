// Binary grey (P5) and colour (P6) PPM. The header is read once, and the decoder works from
// that reading, so the size that was checked is the size that is decoded.
#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/graphics/ImageCodecs.h"

namespace platform {
namespace {

struct PpmLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool colour = false;
    std::uint32_t maximum = 255;
    std::uint32_t sampleBytes = 1;
    std::size_t dataStart = 0;
};

constexpr std::uint32_t kLargestMaximum = 65535;

// One decimal header field, after whitespace and comments (which end at either line end).
bool PpmNumber(ImageBytes file, std::size_t& position, std::uint32_t& value) {
    while (position < file.size()) {
        const int c = file[position];
        if (c == '#') {
            while (position < file.size() && file[position] != '\n' && file[position] != '\r') {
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

bool ReadPpmLayout(ImageBytes file, PpmLayout& layout) {
    if (file.size() < 2 || file[0] != 'P' || (file[1] != '5' && file[1] != '6')) {
        return false;
    }
    layout.colour = file[1] == '6';
    std::size_t position = 2;
    if (!PpmNumber(file, position, layout.width) || !PpmNumber(file, position, layout.height) ||
        !PpmNumber(file, position, layout.maximum)) {
        return false;
    }
    if (layout.maximum == 0 || layout.maximum > kLargestMaximum || position >= file.size() ||
        !std::isspace(file[position]) || !ImageSidesAllowed(layout.width, layout.height)) {
        return false;
    }
    layout.sampleBytes = layout.maximum > 255 ? 2 : 1;
    layout.dataStart = position + 1;
    const std::uint64_t dataBytes =
        std::uint64_t{layout.width} * layout.height * (layout.colour ? 3 : 1) * layout.sampleBytes;
    return layout.dataStart + dataBytes <= file.size();
}

}  // namespace

bool ReadPpmHeader(ImageBytes file, ImageHeader& header) {
    PpmLayout layout;
    if (!ReadPpmLayout(file, layout)) {
        return false;
    }
    header = {layout.width, layout.height, 1, layout.colour ? D3DFMT_X8R8G8B8 : D3DFMT_L8,
              D3DXIFF_PPM};
    return true;
}

bool DecodePpm(ImageBytes file, DecodedImage& image) {
    PpmLayout layout;
    if (!ReadPpmLayout(file, layout)) {
        return false;
    }
    const std::uint8_t* sample = file.data() + layout.dataStart;
    // Every maximum scales to 8 bits, rounded; a sample above the maximum counts as the maximum.
    // Two-byte samples are big-endian.
    auto next = [&] {
        std::uint32_t value = *sample++;
        if (layout.sampleBytes == 2) {
            value = value << 8 | *sample++;
        }
        value = std::min(value, layout.maximum);
        return (value * 255 + layout.maximum / 2) / layout.maximum;
    };
    std::vector<std::uint32_t> pixels(std::size_t{layout.width} * layout.height);
    for (std::uint32_t& pixel : pixels) {
        std::uint32_t red = next(), green = red, blue = red;
        if (layout.colour) {
            green = next();
            blue = next();
        }
        pixel = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    image.width = layout.width;
    image.height = layout.height;
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
