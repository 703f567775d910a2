/*
 * Keeps the textures in a table and lets callers work on them by handle. A new texture passes the
 * capability check, gets its object by type, is created or loaded, and enters the table only if
 * that worked. All formats start as unusable, so CheckTextureFormats has to run before any texture
 * can be made. The functions for device loss, reset and shutdown pass over the whole table.
 */
#include "gfx/Textures.h"

#include <new>

#include "gfx/Device.h"
#include "gfx/HandleTable.h"
#include "gfx/TextureClasses.h"

namespace {

// The rows must stay in TextureType order, because the type number is used directly as the index.
constexpr TextureCapsRecord kInitialCaps[kTextureTypeCount] = {
    {platform::D3DFMT_R8G8B8, 0},   {platform::D3DFMT_X8R8G8B8, 0}, {platform::D3DFMT_A8R8G8B8, 0},
    {platform::D3DFMT_X1R5G5B5, 0}, {platform::D3DFMT_R5G6B5, 0},   {platform::D3DFMT_A1R5G5B5, 0},
};

TextureCapsRecord g_textureCaps[kTextureTypeCount] = {
    kInitialCaps[0], kInitialCaps[1], kInitialCaps[2],
    kInitialCaps[3], kInitialCaps[4], kInitialCaps[5],
};

HandleTable<Texture>& TextureTable() {
    // Built on the first call, so the table exists whenever it is first needed, whatever the order
    // of static initialisation.
    static HandleTable<Texture> table;
    return table;
}

Texture* NewTextureObject(int type) {
    switch (type) {
        case TextureTypeR8G8B8:
            // The nothrow form gives null when memory runs out, which callers treat like an
            // unknown type.
            return new (std::nothrow) TextureR8G8B8;
        case TextureTypeX8R8G8B8:
            return new (std::nothrow) TextureX8R8G8B8;
        case TextureTypeA8R8G8B8:
            return new (std::nothrow) TextureA8R8G8B8;
        case TextureTypeX1R5G5B5:
            return new (std::nothrow) TextureX1R5G5B5;
        case TextureTypeR5G6B5:
            return new (std::nothrow) TextureR5G6B5;
        case TextureTypeA1R5G5B5:
            return new (std::nothrow) TextureA1R5G5B5;
        default:
            return nullptr;
    }
}

}  // namespace

void CheckTextureFormats() {
    const platform::D3DFORMAT adapterFormat = GetDeviceState().creationFormat;
    for (TextureCapsRecord& record : g_textureCaps) {
        // Usage 0 asks about plain textures, not render targets. A yes sets the flag but a no
        // never clears it, so ResetTextureCaps must come first when the answers of an earlier
        // device should not remain.
        if (CheckFormat(0, platform::D3DDEVTYPE_HAL, adapterFormat, 0, platform::D3DRTYPE_TEXTURE,
                        record.format) == platform::D3D_OK) {
            record.usable = 1;
        }
    }
}

const TextureCapsRecord* GetTextureCaps() {
    return g_textureCaps;
}

void ResetTextureCaps() {
    for (int i = 0; i < kTextureTypeCount; ++i) {
        g_textureCaps[i] = kInitialCaps[i];
    }
}

Texture* NewTextureOfType(int type) {
    // The range is tested before the table is indexed; the order of these conditions matters.
    if (type < 0 || type >= kTextureTypeCount || g_textureCaps[type].usable == 0) {
        return nullptr;
    }
    return NewTextureObject(type);
}

int CreateTexture(int type, int width, int height, int renderTarget, platform::D3DPOOL pool) {
    Texture* texture = NewTextureOfType(type);
    if (texture == nullptr) {
        return -1;
    }
    if (platform::FAILED(texture->Create(width, height, renderTarget, pool))) {
        // The object has no handle yet, so it must be deleted here or it would leak.
        delete texture;
        return -1;
    }
    return TextureTable().Create(texture);
}

int LoadTexture(int type, std::string_view fileName, platform::D3DPOOL pool) {
    Texture* texture = NewTextureOfType(type);
    if (texture == nullptr) {
        return -1;
    }
    // Load reports success as 1 and failure as 0, unlike Create, whose HRESULT needs FAILED.
    if (texture->Load(fileName, pool) == 0) {
        delete texture;
        return -1;
    }
    return TextureTable().Create(texture);
}

int DeleteTexture(int handle) {
    Texture* texture = GetTexture(handle);
    if (texture == nullptr) {
        return 0;
    }
    // The Direct3D texture is let go while the object can still be reached; the handle is given up
    // after that.
    texture->Release();
    TextureTable().Delete(handle);
    return 1;
}

Texture* GetTexture(int handle) {
    return TextureTable().Get(handle);
}

void BindTexture(int handle, std::uint32_t stage) {
    if (Texture* texture = GetTexture(handle)) {
        texture->Bind(stage);
    } else {
        // Clearing the stage keeps later draws from using whatever texture was bound there before.
        UnbindTexture(stage);
    }
}

void UnbindTexture(std::uint32_t stage) {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetTexture(stage, nullptr);
    }
}

void GetTextureSize(int handle, int* width, int* height) {
    if (const Texture* texture = GetTexture(handle)) {
        *width = texture->RequestedWidth();
        *height = texture->RequestedHeight();
    }
}

// Texture coordinates are fractions of this size, not of the requested one: an image 100 wide on a
// surface 128 wide ends at 100 / 128 = 0.78125.
void GetTextureSurfaceSize(int handle, int* width, int* height) {
    if (const Texture* texture = GetTexture(handle)) {
        *width = static_cast<int>(texture->LevelDesc().Width);
        *height = static_cast<int>(texture->LevelDesc().Height);
    }
}

void FillTextureRect(int handle, int x, int y, int width, int height, int red, int green, int blue,
                     int alpha) {
    if (Texture* texture = GetTexture(handle)) {
        texture->FillRect(x, y, width, height, red, green, blue, alpha);
    }
}

void ReleaseAllTextures() {
    // Only the Direct3D textures go; the objects and their handles remain, unlike in
    // DeleteAllTextures.
    TextureTable().ForEach([](Texture& texture) { texture.Release(); });
}

void NotifyTexturesLost() {
    // Must run before the device is reset, because Direct3D refuses a reset while default-pool
    // resources are still held.
    TextureTable().ForEach([](Texture& texture) { texture.OnLost(); });
}

void NotifyTexturesReset() {
    // Belongs after a successful reset, as the default-pool textures are allocated again from the
    // device here.
    TextureTable().ForEach([](Texture& texture) { texture.OnReset(); });
}

void DeleteAllTextures() {
    TextureTable().DeleteAll();
}
