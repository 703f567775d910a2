// The device's resources in CPU memory: textures (one level, power-of-two sides, rows padded),
// their surfaces, and index and vertex buffers. A texture keeps its bytes in the format's layout
// for the engine and an 0xAARRGGBB copy for the rasteriser, refreshed at each unlock; an
// A8R8G8B8 texture's bytes are that layout already, so its rows are packed and the rasteriser
// reads them directly, and an unlock costs nothing however much of it was locked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/D3D8.h"
#include "platform/graphics/DeviceHost.h"

namespace platform {

// Shared by a device and its resources, which may outlive it.
struct DeviceLedger {
    std::shared_ptr<DeviceHost> host;
    int defaultPoolResources = 0;  // alive; they keep the device from being reset
};

template <typename Interface>
class RefCounted : public Interface {
public:
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        const std::uint32_t left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

private:
    std::atomic<std::uint32_t> references_{1};
};

class SoftTexture;

// Level 0 of a texture; its references are the texture's.
class TextureSurface final : public IDirect3DSurface8 {
public:
    explicit TextureSurface(SoftTexture& texture) : texture_(texture) {}
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) override;
    HRESULT UnlockRect() override;

private:
    SoftTexture& texture_;
};

class SoftTexture final : public RefCounted<IDirect3DTexture8> {
public:
    SoftTexture(std::shared_ptr<DeviceLedger> ledger, std::uint32_t width, std::uint32_t height,
                std::uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~SoftTexture() override;

    std::uint32_t GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     std::uint32_t flags) override;
    HRESULT UnlockRect(std::uint32_t level) override;

    const std::uint32_t* Texels() const {
        return TexelsAreBytes() ? storage_.data() : texels_.data();
    }
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::uint32_t Serial() const { return serial_; }

private:
    bool TexelsAreBytes() const { return format_ == D3DFMT_A8R8G8B8; }
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(storage_.data()); }

    std::shared_ptr<DeviceLedger> ledger_;
    std::uint32_t width_, height_, usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    std::uint32_t pitch_;
    std::uint32_t serial_;
    std::vector<std::uint32_t> storage_;  // the bytes, in whole words
    std::vector<std::uint32_t> texels_;   // empty when the bytes are the texels
    bool locked_ = false;
    bool lockedReadOnly_ = false;
    RECT lockedRect_;
    TextureSurface surface_;
};

// Index and vertex buffers: plain bytes with one lock at a time.
class BufferBytes {
public:
    BufferBytes(std::shared_ptr<DeviceLedger> ledger, std::uint32_t length, D3DPOOL pool,
                DeviceCall lockCall);
    ~BufferBytes();
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data);
    HRESULT Unlock();
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::shared_ptr<DeviceLedger> ledger_;
    D3DPOOL pool_;
    DeviceCall lockCall_;
    std::vector<std::uint8_t> bytes_;
    bool locked_ = false;
};

class SoftIndexBuffer final : public RefCounted<IDirect3DIndexBuffer8> {
public:
    SoftIndexBuffer(std::shared_ptr<DeviceLedger> ledger, std::uint32_t length, std::uint32_t usage,
                    D3DFORMAT format, D3DPOOL pool);
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                 std::uint32_t flags) override;
    HRESULT Unlock() override { return bytes_.Unlock(); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_.Bytes(); }
    D3DFORMAT Format() const { return desc_.Format; }

private:
    BufferBytes bytes_;
    D3DINDEXBUFFER_DESC desc_;
};

class SoftVertexBuffer final : public RefCounted<IDirect3DVertexBuffer8> {
public:
    SoftVertexBuffer(std::shared_ptr<DeviceLedger> ledger, std::uint32_t length,
                     std::uint32_t usage, std::uint32_t fvf, D3DPOOL pool);
    HRESULT Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                 std::uint32_t flags) override;
    HRESULT Unlock() override { return bytes_.Unlock(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_.Bytes(); }

private:
    BufferBytes bytes_;
    D3DVERTEXBUFFER_DESC desc_;
};

}  // namespace platform
