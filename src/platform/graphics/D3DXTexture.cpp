/*
 * Creates single-level textures, either empty or filled from an image in memory, and reports image
 * and vertex sizes. The image path decodes the whole file, picks a surface format, has
 * D3DXCreateTexture round and check the size, then locks level 0 and encodes the pixels row by
 * row. The texture reaches the caller only after every step has succeeded. FillInfo serves both
 * the header query and the image path, so the two report a file in the same way.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/D3DX8.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/PixelFormats.h"
#include "platform/graphics/VertexLayout.h"

namespace platform {
namespace {

// Gives 128 for 100, 64 for 64 and 1 for 0. The second loop test stops at the highest bit; without
// it a larger v would shift p to 0 and the loop would never end.
std::uint32_t RoundUpToPowerOfTwo(std::uint32_t v) {
    std::uint32_t p = 1;
    while (p < v && p < 0x80000000u) {
        p <<= 1;
    }
    return p;
}

std::uint32_t Requested(std::uint32_t side, std::uint32_t fallback) {
    return side == 0 || side == D3DX_DEFAULT ? fallback : side;
}

ImageBytes BytesOf(const void* data, std::uint32_t size) {
    return {static_cast<const std::uint8_t*>(data), size};
}

// Describes the file, not the texture made from it: the sizes are those before rounding and the
// format is the one before conversion.
void FillInfo(const ImageHeader& header, D3DXIMAGE_INFO* info) {
    info->Width = header.width;
    info->Height = header.height;
    info->Depth = 1;
    info->MipLevels = header.mipLevels;
    info->Format = header.format;
    info->ResourceType = D3DRTYPE_TEXTURE;
    info->ImageFileFormat = header.fileFormat;
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, std::uint32_t width, std::uint32_t height,
                          std::uint32_t, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) {
    if (device == nullptr || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    D3DCAPS8 caps;
    const HRESULT capsResult = device->GetDeviceCaps(&caps);
    if (FAILED(capsResult)) {
        return capsResult;
    }
    // The limit is applied to the rounded side. With a maximum of 1500, a width of 1100 becomes
    // 2048 and is refused.
    const std::uint32_t w = RoundUpToPowerOfTwo(Requested(width, 1));
    const std::uint32_t h = RoundUpToPowerOfTwo(Requested(height, 1));
    if (w > caps.MaxTextureWidth || h > caps.MaxTextureHeight) {
        return D3DERR_INVALIDCALL;
    }
    return device->CreateTexture(w, h, 1, usage, format, pool, texture);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, std::uint32_t size,
                                         D3DXIMAGE_INFO* info) {
    if (data == nullptr || size == 0 || info == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    ImageHeader header;
    if (!ReadImageHeader(BytesOf(data, size), header)) {
        return D3DXERR_INVALIDDATA;
    }
    FillInfo(header, info);
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data,
                                            std::uint32_t size, std::uint32_t width,
                                            std::uint32_t height, std::uint32_t,
                                            std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                            std::uint32_t filter, std::uint32_t, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                            IDirect3DTexture8** texture) {
    // A failure here leaves *texture as it was; failures after the next step leave it null.
    if (device == nullptr || data == nullptr || size == 0 || texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (filter != D3DX_FILTER_NONE) {
        return D3DERR_INVALIDCALL;  // images are placed unscaled only
    }
    ImageHeader header;
    DecodedImage image;
    // Decoding comes before any device call, so a damaged file leaves no texture to release.
    if (!DecodeImage(BytesOf(data, size), header, image)) {
        return D3DXERR_INVALIDDATA;
    }
    const D3DFORMAT target = format != D3DFMT_UNKNOWN               ? format
                             : IsTextureColourFormat(header.format) ? header.format
                                                                    : D3DFMT_A8R8G8B8;
    IDirect3DTexture8* created = nullptr;
    // An image of 100 x 60 with default sizes asks for 100 x 60 and gets a surface of 128 x 64.
    const HRESULT made =
        D3DXCreateTexture(device, Requested(width, image.width), Requested(height, image.height), 1,
                          usage, target, pool, &created);
    if (FAILED(made)) {
        return made;
    }
    D3DSURFACE_DESC desc;
    created->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    const HRESULT lockResult = created->LockRect(0, &locked, nullptr, 0);
    if (FAILED(lockResult)) {
        // The local reference is the only one at this point, so it has to be dropped before
        // returning.
        created->Release();
        return lockResult;
    }
    // The rest of the surface stays as created: zero bytes, transparent black.
    const std::uint32_t columns = std::min(image.width, desc.Width);
    // Taking the smaller side also crops: an image 300 wide with a requested width of 100 gets a
    // surface of 128, and its right-hand 172 columns are dropped.
    const std::uint32_t rows = std::min(image.height, desc.Height);
    std::vector<std::uint32_t> row(columns);
    for (std::uint32_t y = 0; y < rows; ++y) {
        // Steps by the full image width even when fewer columns are copied, while the destination
        // steps by the pitch, which may exceed the bytes of a row.
        const std::uint32_t* source = image.pixels.data() + std::size_t{y} * image.width;
        // The alpha byte takes part in the match, so a key of 0xFFFF00FF leaves a half-transparent
        // pixel of the same colour alone.
        std::transform(source, source + columns, row.begin(), [colorKey](std::uint32_t c) {
            return colorKey != 0 && c == colorKey ? 0u : c;
        });
        EncodePixels(desc.Format, row.data(),
                     static_cast<std::uint8_t*>(locked.pBits) + std::size_t{y} * locked.Pitch,
                     columns);
    }
    created->UnlockRect(0);
    if (srcInfo != nullptr) {
        FillInfo(header, srcInfo);
    }
    *texture = created;
    return D3D_OK;
}

// Takes the size from LayoutOf instead of counting the fvf bits again, so size and layout cannot
// disagree.
std::uint32_t D3DXGetFVFVertexSize(std::uint32_t fvf) {
    return LayoutOf(fvf).size;
}

}  // namespace platform
