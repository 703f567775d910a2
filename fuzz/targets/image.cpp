// An image file of any kind: through the one decoder, then through texture loading on a
// headless device.
#include "FuzzTarget.h"
#include "platform/Platform.h"
#include "platform/graphics/D3DX8.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform_graphics/WindowedParameters.h"

namespace {

using namespace platform;

constexpr std::uint64_t kMostTexturePixels = 1024 * 1024;

// One device for the whole run.
IDirect3DDevice8* Device() {
    static HeadlessGraphics graphics;
    static IDirect3DDevice8* device = [] {
        Platform bundle = Current();
        bundle.graphics = &graphics;
        Install(bundle);
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = graphics_test::WindowedParameters();
        IDirect3DDevice8* created = nullptr;
        FUZZ_CHECK(d3d != nullptr &&
                   d3d->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &created) == D3D_OK);
        return created;
    }();
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    ImageHeader header;
    DecodedImage image;
    if (DecodeImage(input, header, image)) {
        FUZZ_CHECK(ImageSidesAllowed(image.width, image.height));
        FUZZ_CHECK(image.pixels.size() == std::size_t{image.width} * image.height);
    }
    const auto length = static_cast<std::uint32_t>(input.size());
    D3DXIMAGE_INFO info;
    const bool known = D3DXGetImageInfoFromFileInMemory(input.data(), length, &info) == D3D_OK;
    // A few hundred bytes of run-length or deflated data may stand for the largest image: it is
    // decoded above, but converted into textures (three times the texels of its power-of-two
    // surface) only while it is small enough to keep each input quick under the sanitizers.
    if (known && std::uint64_t{info.Width} * info.Height > kMostTexturePixels) {
        return 0;
    }
    IDirect3DTexture8* texture = nullptr;
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5}) {
        if (D3DXCreateTextureFromFileInMemoryEx(Device(), input.data(), length, 0, 0, 1, 0, format,
                                                D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                                0xFF000000u, &info, nullptr, &texture) == D3D_OK) {
            FUZZ_CHECK(known);
            texture->Release();
        }
    }
    return 0;
}
