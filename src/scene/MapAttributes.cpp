/*
 * Reads a picture's attribute grid from a file and answers lookups of single cells. Load checks
 * the header and the announced size before it allocates anything, then makes each layer with
 * AddLayer and fills it from the reader. Get goes by the size stored in the layer itself, not by
 * Width and Height, which outlive Clear.
 */
#include "scene/MapAttributes.h"

#include <cstring>
#include <new>

#include "app/ByteReader.h"
#include "archive/FileData.h"

namespace {

constexpr char kSignature[] = "QUILMAR_MAP_ATB_";
constexpr std::size_t kSignatureSize = 16;

}  // namespace

int MapAttributes::Load(std::string_view name) {
    FileData file;
    if (file.Load(name) == nullptr) {
        return 0;
    }
    Clear();
    ByteReader in(file.Bytes());
    const std::span<const std::uint8_t> signature = in.View(kSignatureSize);
    const std::int32_t width = in.I32();
    const std::int32_t height = in.I32();
    const std::int32_t count = in.I32();
    if (in.Failed() || std::memcmp(signature.data(), kSignature, kSignatureSize) != 0) {
        return 0;
    }
    if (width < 0 || height < 0) {
        return 0;
    }
    width_ = width;
    height_ = height;
    const std::uint64_t area = std::uint64_t(width) * std::uint64_t(height);
    // Layers without cells answer every query with -1, as no layer does: none is kept, so a
    // huge count of them costs nothing.
    if (count <= 0 || area == 0) {
        return 1;
    }
    // Dividing avoids count x area, which could overflow 64 bits. With 100 bytes left and 8 x 4
    // cells, 100 / 32 is 3: three layers pass, four are refused.
    if (std::uint64_t(count) > in.Remaining() / area) {
        return 0;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (AddLayer(std::uint32_t(width), std::uint32_t(height)) == 0) {
            Clear();
            return 0;
        }
        in.Bytes(layers_.back().cells.get(), area);
    }
    return 1;
}

int MapAttributes::Get(std::uint32_t layer, int x, int y) const {
    if (layer >= layers_.size() || x < 0 || y < 0) {
        return -1;
    }
    const MapAttributeLayer& cells = layers_[layer];
    if (std::uint32_t(x) >= cells.width || std::uint32_t(y) >= cells.height) {
        return -1;
    }
    // Rows lie one behind the other: in a layer 10 wide, cell (3, 2) is byte 23.
    return cells.cells[std::size_t(y) * cells.width + std::size_t(x)];
}

int MapAttributes::AddLayer(std::uint32_t width, std::uint32_t height) {
    const std::uint64_t area = std::uint64_t(width) * height;
    // Can only be true where size_t is narrower than 64 bits; the cast below would then cut the
    // size.
    if (area > SIZE_MAX) {
        return 0;
    }
    MapAttributeLayer layer;
    layer.cells.reset(new (std::nothrow) std::uint8_t[std::size_t(area)]());
    if (!layer.cells) {
        return 0;
    }
    layer.width = width;
    layer.height = height;
    layers_.push_back(std::move(layer));
    return 1;
}
