/*
 * Gives the bytes per pixel of a format through a single switch; a format without a case, such as
 * a DXT, depth or index one, falls through to 0.
 */
#include "platform/graphics/D3D8Types.h"

namespace platform {

std::uint32_t BytesPerPixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return 4;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8L8:
            return 2;
        case D3DFMT_A8:
        case D3DFMT_P8:
        case D3DFMT_L8:
            return 1;
        default:
            return 0;
    }
}

}  // namespace platform
