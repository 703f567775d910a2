// Layers of one attribute byte per cell of a picture; point choices ask layer 0 which region
// lies under the mouse.
//
// File: the 16 characters "QUILMAR_MAP_ATB_", then width, height and layer count (signed
// 32-bit each), then the layers one behind the other, each width x height bytes row by row.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct MapAttributeLayer {
    std::unique_ptr<std::uint8_t[]> cells;  // cell (x, y) at y x width + x
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

class MapAttributes {
public:
    virtual ~MapAttributes() = default;

    // 1 when a file with the right signature and every cell it announces was read. A missing
    // file changes nothing; any other failure leaves the grid without layers.
    int Load(std::string_view name);
    // The cell's byte (0 to 255), or -1 outside the layer or for a layer that does not exist.
    int Get(std::uint32_t layer, int x, int y) const;
    // Width and height stay.
    void Clear() { layers_.clear(); }
    // A zero-filled layer; 0 when it cannot be allocated.
    int AddLayer(std::uint32_t width, std::uint32_t height);

    std::size_t LayerCount() const { return layers_.size(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<MapAttributeLayer> layers_;
    int width_ = 0;
    int height_ = 0;
};
