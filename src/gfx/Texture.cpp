/*
 * Holds one single-level Direct3D texture, fills it from a file or creates it empty, lends out its
 * pixels and restores it around a device reset. Both ways of making it release the old texture,
 * let D3DX allocate a new one and end in ReadDesc, which records the requested size, the real
 * surface and its pool. OnLost and OnReset rely on that record: they act on default-pool textures,
 * and source_ decides between reloading fileName_ and creating an empty texture. A successful Lock
 * or LockRect must be followed by Unlock.
 */
#include "gfx/Texture.h"

#include <algorithm>
#include <cstdint>

#include "archive/FileData.h"
#include "gfx/Device.h"
#include "platform/graphics/D3DX8.h"

using platform::HRESULT;

Texture::~Texture() {
    Release();
}

void Texture::Bind(std::uint32_t stage) {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetTexture(stage, texture_);
    }
}

void Texture::Reset() {
    texture_ = nullptr;
    pool_ = platform::D3DPOOL_MANAGED;
    fileName_.clear();
    source_ = 0;
}

void Texture::Release() {
    if (texture_ != nullptr) {
        texture_->Release();
        texture_ = nullptr;
    }
    // With source_ at 0, OnReset takes its create branch. The file name, sizes and pool stay as
    // they were.
    source_ = 0;
}

void Texture::OnLost() {
    if (pool_ == platform::D3DPOOL_DEFAULT && texture_ != nullptr) {
        // Release() is not used here because it would clear source_, and OnReset could no longer
        // tell that the texture came from a file.
        texture_->Release();
        texture_ = nullptr;
    }
}

void Texture::OnReset() {
    if (pool_ != platform::D3DPOOL_DEFAULT) {
        return;
    }
    if (source_ == 1) {
        // Load takes a view, so the copy keeps the characters alive while loading rewrites
        // fileName_.
        const std::string name = fileName_;
        Load(name, platform::D3DPOOL_DEFAULT);
    } else {
        // levelDesc_ still describes the surface given up in OnLost, so its usage tells whether to
        // make a render target again.
        Create(requestedWidth_, requestedHeight_,
               levelDesc_.Usage == platform::D3DUSAGE_RENDERTARGET ? 1 : 0,
               platform::D3DPOOL_DEFAULT);
    }
}

HRESULT Texture::SetAsRenderTarget() {
    platform::IDirect3DDevice8* device = GetDevice();
    platform::IDirect3DSurface8* surface = nullptr;
    if (device == nullptr || texture_ == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    HRESULT result = texture_->GetSurfaceLevel(0, &surface);
    if (platform::FAILED(result)) {
        return result;
    }
    // The null second argument leaves the device without a depth buffer while it draws into this
    // texture.
    result = device->SetRenderTarget(surface, nullptr);
    // GetSurfaceLevel added a reference, which must be dropped whether or not the target was set;
    // the device holds its own.
    surface->Release();
    return result;
}

std::uint8_t* Texture::Lock(int* pitch) {
    platform::D3DLOCKED_RECT locked;
    if (texture_ == nullptr || platform::FAILED(texture_->LockRect(0, &locked, nullptr, 0))) {
        return nullptr;
    }
    *pitch = locked.Pitch;
    return static_cast<std::uint8_t*>(locked.pBits);
}

std::uint8_t* Texture::LockRect(int x, int y, int width, int height, int* pitch) {
    // The edges are summed in 64 bits: x = 2147483647 with width 1 gives 2147483648, which is
    // refused instead of wrapping to a negative edge.
    const std::int64_t right = static_cast<std::int64_t>(x) + width;
    const std::int64_t bottom = static_cast<std::int64_t>(y) + height;
    if (texture_ == nullptr || right > INT32_MAX || bottom > INT32_MAX) {
        return nullptr;
    }
    const platform::RECT rect{x, y, static_cast<int>(right), static_cast<int>(bottom)};
    platform::D3DLOCKED_RECT locked;
    if (platform::FAILED(texture_->LockRect(0, &locked, &rect, 0))) {
        return nullptr;
    }
    *pitch = locked.Pitch;
    // The pointer is to the rectangle's top-left pixel, so callers index from (0, 0) and step rows
    // by the pitch.
    return static_cast<std::uint8_t*>(locked.pBits);
}

void Texture::Unlock() {
    if (texture_ != nullptr) {
        texture_->UnlockRect(0);
    }
}

void Texture::SetColorKey(int, int, int) {}

int Texture::LoadAlpha(std::string_view) {
    return 0;
}

void Texture::ReadDesc(int width, int height) {
    requestedWidth_ = width;
    requestedHeight_ = height;
    platform::IDirect3DSurface8* surface = nullptr;
    if (texture_ != nullptr && platform::SUCCEEDED(texture_->GetSurfaceLevel(0, &surface))) {
        surface->GetDesc(&levelDesc_);
        pool_ = levelDesc_.Pool;
        surface->Release();
    }
}

int Texture::CoveredWidth() const {
    // Compared in 64 bits because one side is signed and the other unsigned. A request of 100 on a
    // surface 128 wide covers 100; a request of 300 on one 256 wide covers 256.
    return static_cast<int>(std::min<std::int64_t>(requestedWidth_, levelDesc_.Width));
}

int Texture::CoveredHeight() const {
    return static_cast<int>(std::min<std::int64_t>(requestedHeight_, levelDesc_.Height));
}

HRESULT Texture::CreateInFormat(platform::D3DFORMAT format, int width, int height, int renderTarget,
                                platform::D3DPOOL pool) {
    // The old texture goes first, so a failed creation leaves the object empty.
    Release();
    std::uint32_t usage = 0;
    if (renderTarget == 1) {
        usage = platform::D3DUSAGE_RENDERTARGET;
        // Direct3D accepts render targets only in the default pool, so the caller's pool is
        // overridden.
        pool = platform::D3DPOOL_DEFAULT;
    }
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr || width < 0 || height < 0) {
        return platform::D3DERR_INVALIDCALL;
    }
    const HRESULT result = platform::D3DXCreateTexture(device, static_cast<std::uint32_t>(width),
                                                       static_cast<std::uint32_t>(height), 1, usage,
                                                       format, pool, &texture_);
    if (platform::SUCCEEDED(result)) {
        ReadDesc(width, height);
    } else {
        texture_ = nullptr;
    }
    return result;
}

int Texture::LoadInFormat(platform::D3DFORMAT format, std::string_view fileName,
                          platform::D3DPOOL pool) {
    FileData file;
    // The file is read before anything is released: a missing file leaves the current texture in
    // place, while a later failure leaves none.
    if (file.Load(fileName) == nullptr) {
        return 0;
    }
    Release();
    if (GetDevice() == nullptr) {
        return 0;
    }
    platform::D3DXIMAGE_INFO info;
    if (platform::FAILED(CreateTextureFromMemory(file.GetData(), file.GetSize(), format, &texture_,
                                                 &info, pool, 0))) {
        texture_ = nullptr;
        return 0;
    }
    ReadDesc(static_cast<int>(info.Width), static_cast<int>(info.Height));
    // Set only after success, since Release() zeroed it; from here OnReset can reload the file.
    source_ = 1;
    fileName_ = std::string(fileName);
    return 1;
}
