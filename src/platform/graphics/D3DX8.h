// The D3DX 8 texture helpers: creation with sizes rounded up to what the device takes, image
// information and texture creation from an image file held in memory (BMP, JPEG, TGA, PPM, PNG
// or DDS, told by content), and vertex sizes.
#pragma once

#include <cstdint>

#include "platform/graphics/D3D8.h"

namespace platform {

inline constexpr std::uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr std::uint32_t D3DX_FILTER_NONE = 1;

// Images wider or taller than this are refused (D3DXERR_INVALIDDATA).
inline constexpr std::uint32_t kMaxImageSide = 4096;

enum D3DXIMAGE_FILEFORMAT : std::uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
};

struct D3DXIMAGE_INFO {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Depth = 0;
    std::uint32_t MipLevels = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;  // the file's own pixel format
    D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
    D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_BMP;
};

struct PALETTEENTRY {
    std::uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

// Width and height 0 or D3DX_DEFAULT mean 1; both are rounded up to powers of two (the device
// requires them) and refused above the device's maximum. mipLevels other than 0 and 1 are
// treated as 1: the device keeps one level.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, std::uint32_t width, std::uint32_t height,
                          std::uint32_t mipLevels, std::uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture);

// Reads only the file's header: D3DXERR_INVALIDDATA for an unknown or damaged header or a side
// above kMaxImageSide.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, std::uint32_t size,
                                         D3DXIMAGE_INFO* info);

// Decodes the whole image (a truncated or damaged file gives D3DXERR_INVALIDDATA) and converts
// it to the format (D3DFMT_UNKNOWN: the file's format when the device takes it, else
// A8R8G8B8). Width and height 0 or D3DX_DEFAULT take the image's size; the surface is that size
// rounded up to powers of two. Only D3DX_FILTER_NONE is supported (other filters give
// D3DERR_INVALIDCALL): the image lands unscaled in the top-left corner and the rest of the
// surface is transparent black. A colour key other than 0 turns pixels of exactly that
// A8R8G8B8 colour into transparent black. A DDS file gives its first level only. srcInfo may be
// null; palette is not written.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data,
                                            std::uint32_t size, std::uint32_t width,
                                            std::uint32_t height, std::uint32_t mipLevels,
                                            std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                            std::uint32_t filter, std::uint32_t mipFilter,
                                            D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                            PALETTEENTRY* palette, IDirect3DTexture8** texture);

// Bytes of one vertex of the format (0x144: 28, 0x142: 24).
std::uint32_t D3DXGetFVFVertexSize(std::uint32_t fvf);

}  // namespace platform
