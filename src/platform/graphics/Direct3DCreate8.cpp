/*
 * Hands out the current platform's Direct3D interface object, or null without a graphics facility
 * or on another SDK version.
 */
#include "platform/Platform.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/Graphics.h"

namespace platform {

IDirect3D8* Direct3DCreate8(std::uint32_t sdkVersion) {
    Graphics* graphics = Current().graphics;
    if (graphics == nullptr || sdkVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    return graphics->CreateDirect3D();
}

}  // namespace platform
