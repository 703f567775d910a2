// The presentation of the test devices: windowed 640 x 480 X8R8G8B8, one back buffer, and a
// depth buffer of the given format.
#pragma once

#include "platform/graphics/D3D8.h"

namespace graphics_test {

inline platform::D3DPRESENT_PARAMETERS WindowedParameters(
    platform::D3DFORMAT depth = platform::D3DFMT_D16) {
    platform::D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = platform::D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = platform::D3DSWAPEFFECT_DISCARD;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = depth;
    return p;
}

}  // namespace graphics_test
