// The texture registry: textures of the six pixel formats created empty or loaded from image
// files, addressed by handle, with the table of formats the device can use.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/Texture.h"
#include "platform/graphics/D3D8Types.h"

// The number selects the class and indexes the capability table.
enum TextureType : int {
    TextureTypeR8G8B8 = 0,
    TextureTypeX8R8G8B8 = 1,
    TextureTypeA8R8G8B8 = 2,
    TextureTypeX1R5G5B5 = 3,
    TextureTypeR5G6B5 = 4,
    TextureTypeA1R5G5B5 = 5,
};
inline constexpr int kTextureTypeCount = 6;

struct TextureCapsRecord {
    platform::D3DFORMAT format;
    int usable;
};

// Asks the device, once it exists, which of the six formats it takes as textures.
void CheckTextureFormats();
const TextureCapsRecord* GetTextureCaps();
// Every format unusable again, as before the first device.
void ResetTextureCaps();

// A new object of the type's class, or null for an unknown or unusable type.
Texture* NewTextureOfType(int type);
// Handle or -1.
int CreateTexture(int type, int width, int height, int renderTarget, platform::D3DPOOL pool);
int LoadTexture(int type, std::string_view fileName, platform::D3DPOOL pool);
// 1 when a texture was deleted, else 0.
int DeleteTexture(int handle);
Texture* GetTexture(int handle);
// A bad handle or an empty slot unbinds the stage.
void BindTexture(int handle, std::uint32_t stage);
void UnbindTexture(std::uint32_t stage);
// The requested (or image) size; the outputs stay untouched for a bad handle.
void GetTextureSize(int handle, int* width, int* height);
// The level-0 surface size, likewise.
void GetTextureSurfaceSize(int handle, int* width, int* height);
void FillTextureRect(int handle, int x, int y, int width, int height, int red, int green, int blue,
                     int alpha);

void ReleaseAllTextures();
void NotifyTexturesLost();
void NotifyTexturesReset();
void DeleteAllTextures();
