// An alpha-plane file: written into textures whose requested size is and is not the size of
// their surface. Colour bytes are never touched, nor alpha outside the requested size.
#include "HeadlessDevice.h"
#include "gfx/Texture.h"
#include "gfx/Textures.h"

namespace {

constexpr std::uint8_t kUntouchedAlpha = 0xEE;

struct Plane {
    int width;
    int height;
    int handle;
};

// 5 x 3 sits in an 8 x 4 surface.
Plane* Planes() {
    static Plane planes[] = {{64, 32, -1}, {5, 3, -1}};
    static const bool created = [] {
        fuzz::StartDeviceOnce();
        for (Plane& plane : planes) {
            plane.handle = CreateTexture(TextureTypeA8R8G8B8, plane.width, plane.height, 0,
                                         platform::D3DPOOL_MANAGED);
            if (plane.handle < 0) {
                return false;
            }
        }
        return true;
    }();
    FUZZ_CHECK(created);
    return planes;
}

// visit(x, y, pixel) for every pixel of the whole surface, B, G, R, A.
template <typename Visit>
void EachPixel(Texture& texture, Visit visit) {
    int pitch = 0;
    std::uint8_t* bits = texture.Lock(&pitch);
    FUZZ_CHECK(bits != nullptr);
    const platform::D3DSURFACE_DESC& desc = texture.LevelDesc();
    for (std::uint32_t y = 0; y < desc.Height; ++y) {
        for (std::uint32_t x = 0; x < desc.Width; ++x) {
            visit(x, y, bits + static_cast<std::size_t>(y) * pitch + 4 * x);
        }
    }
    texture.Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plane* planes = Planes();
    fuzz::WriteInput("fuzz.alp", fuzz::Bounded(data, size));
    for (int i = 0; i < 2; ++i) {
        const Plane& plane = planes[i];
        Texture& texture = *GetTexture(plane.handle);
        EachPixel(texture, [](std::uint32_t, std::uint32_t, std::uint8_t* pixel) {
            pixel[0] = 3;
            pixel[1] = 2;
            pixel[2] = 1;
            pixel[3] = kUntouchedAlpha;
        });
        const int loaded = texture.LoadAlpha("fuzz.alp");
        FUZZ_CHECK(loaded == 0 || loaded == 1);
        EachPixel(texture, [&](std::uint32_t x, std::uint32_t y, std::uint8_t* pixel) {
            FUZZ_CHECK(pixel[0] == 3 && pixel[1] == 2 && pixel[2] == 1);
            const bool requested = x < static_cast<std::uint32_t>(plane.width) &&
                                   y < static_cast<std::uint32_t>(plane.height);
            FUZZ_CHECK(requested || pixel[3] == kUntouchedAlpha);
        });
    }
    return 0;
}
