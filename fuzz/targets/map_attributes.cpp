// A map attribute file: loaded, then every cell of every layer asked for, with a border of
// cells and a layer that lie outside the grid.
#include <algorithm>

#include "ProgramFolder.h"
#include "scene/MapAttributes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("fuzz.atb", fuzz::Bounded(data, size));
    MapAttributes map;
    if (map.Load("fuzz.atb") != 1) {
        FUZZ_CHECK(map.LayerCount() == 0);
        return 0;
    }
    // A grid without layers may be of any size: only its corners are asked for then.
    const auto layers = static_cast<std::uint32_t>(map.LayerCount());
    const int width = layers > 0 ? map.Width() : std::min(map.Width(), 2);
    const int height = layers > 0 ? map.Height() : std::min(map.Height(), 2);
    for (std::uint32_t layer = 0; layer <= layers; ++layer) {
        for (int y = -1; y <= height; ++y) {
            for (int x = -1; x <= width; ++x) {
                const int cell = map.Get(layer, x, y);
                const bool inside =
                    layer < layers && x >= 0 && y >= 0 && x < map.Width() && y < map.Height();
                FUZZ_CHECK(inside ? cell >= 0 && cell <= 255 : cell == -1);
            }
        }
    }
    return 0;
}
