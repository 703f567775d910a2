/*
 * Hands out pointers into textures and buffers held in CPU memory, one lock at a time for each
 * resource. A lock checks its arguments, then asks the host for a fault to report, and only then
 * marks the resource locked, so a failed lock needs no unlock. Unlocking a texture decodes the
 * locked rectangle into the copy that drawing reads, unless the lock was read-only or the bytes
 * serve directly. Both buffer classes leave locking to BufferBytes. Constructors and destructors
 * keep the shared ledger's count of default-pool resources in balance.
 */
#include "platform/graphics/SoftResources.h"

#include <cstring>
#include <utility>

#include "platform/graphics/PixelFormats.h"

namespace platform {
namespace {

// Rows are padded, as video memory's are, so that code assuming packed rows shows its fault;
// only the format the rasteriser reads in place is packed.
std::uint32_t RowPitch(std::uint32_t width, D3DFORMAT format) {
    // At two bytes per pixel a width of 10 gives 20 bytes, rounded up to 32, plus 16: a pitch of
    // 48. The extra 16 pads rows that are already a multiple of 16.
    const std::uint32_t row = width * BytesPerPixel(format);
    return format == D3DFMT_A8R8G8B8 ? row : (row + 15) / 16 * 16 + 16;
}

}  // namespace

// The surface is a member of its texture and cannot be freed alone; releasing the last reference
// through it deletes both.
std::uint32_t TextureSurface::AddRef() {
    return texture_.AddRef();
}
std::uint32_t TextureSurface::Release() {
    return texture_.Release();
}

HRESULT TextureSurface::GetDesc(D3DSURFACE_DESC* desc) {
    return texture_.GetLevelDesc(0, desc);
}

HRESULT TextureSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) {
    return texture_.LockRect(0, locked, rect, flags);
}

HRESULT TextureSurface::UnlockRect() {
    return texture_.UnlockRect(0);
}

// The initialisers rely on the members' declaration order: ledger_ is filled before serial_ asks
// its host, and format_ and pitch_ before the two vectors are sized. Texels are decoded once here,
// so a texture drawn before its first unlock already matches its bytes.
SoftTexture::SoftTexture(std::shared_ptr<DeviceLedger> ledger, std::uint32_t width,
                         std::uint32_t height, std::uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : ledger_(std::move(ledger)),
      width_(width),
      height_(height),
      usage_(usage),
      format_(format),
      pool_(pool),
      pitch_(RowPitch(width, format)),
      serial_(ledger_->host->NextTextureSerial()),
      storage_((std::size_t{pitch_} * height + 3) / 4),
      texels_(TexelsAreBytes() ? 0 : std::size_t{width} * height),
      surface_(*this) {
    // Zero bytes read as transparent black in the alpha formats and opaque black otherwise.
    for (std::uint32_t y = 0; y < height_ && !TexelsAreBytes(); ++y) {
        DecodePixels(format_, Bytes() + std::size_t{y} * pitch_,
                     texels_.data() + std::size_t{y} * width_, width_);
    }
    if (pool_ == D3DPOOL_DEFAULT) {
        ++ledger_->defaultPoolResources;
    }
}

SoftTexture::~SoftTexture() {
    if (pool_ == D3DPOOL_DEFAULT) {
        --ledger_->defaultPoolResources;
    }
}

HRESULT SoftTexture::GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) {
    if (level != 0 || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    // Counts the row padding too, as the pitch does.
    desc->Size = pitch_ * height_;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
}

HRESULT SoftTexture::GetSurfaceLevel(std::uint32_t level, IDirect3DSurface8** surface) {
    if (level != 0 || surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The caller gets a reference of its own, to be given back by one Release on the surface or
    // the texture.
    AddRef();
    *surface = &surface_;
    return D3D_OK;
}

HRESULT SoftTexture::LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                              std::uint32_t flags) {
    if (level != 0 || locked == nullptr || locked_) {
        return D3DERR_INVALIDCALL;
    }
    const RECT whole{0, 0, static_cast<int>(width_), static_cast<int>(height_)};
    const RECT r = rect != nullptr ? *rect : whole;
    // Right and bottom are exclusive, and an empty rectangle is refused.
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        r.right > whole.right || r.bottom > whole.bottom) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT fault = ledger_->host->TakeFault(DeviceCall::kLockTexture);
    if (FAILED(fault)) {
        return fault;
    }
    locked_ = true;
    lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
    lockedRect_ = r;
    locked->Pitch = static_cast<std::int32_t>(pitch_);
    // Points at the rectangle's first pixel, while the pitch still spans a whole row: left 3, top
    // 2, pitch 48 and two bytes per pixel give offset 2 * 48 + 3 * 2 = 102.
    locked->pBits = Bytes() + std::size_t{static_cast<std::uint32_t>(r.top)} * pitch_ +
                    std::size_t{static_cast<std::uint32_t>(r.left)} * BytesPerPixel(format_);
    return D3D_OK;
}

HRESULT SoftTexture::UnlockRect(std::uint32_t level) {
    if (level != 0 || !locked_) {
        return D3DERR_INVALIDCALL;
    }
    locked_ = false;
    // Anything written under a read-only lock to a format with a separate copy does not reach that
    // copy here.
    if (lockedReadOnly_ || TexelsAreBytes()) {
        return D3D_OK;
    }
    const auto left = static_cast<std::uint32_t>(lockedRect_.left);
    const auto count = static_cast<std::uint32_t>(lockedRect_.right - lockedRect_.left);
    for (int y = lockedRect_.top; y < lockedRect_.bottom; ++y) {
        const std::size_t row = static_cast<std::uint32_t>(y);
        // Source rows are pitch_ bytes apart, but decoded rows are width_ texels apart without
        // padding.
        DecodePixels(format_, Bytes() + row * pitch_ + left * BytesPerPixel(format_),
                     texels_.data() + row * width_ + left, count);
    }
    return D3D_OK;
}

BufferBytes::BufferBytes(std::shared_ptr<DeviceLedger> ledger, std::uint32_t length, D3DPOOL pool,
                         DeviceCall lockCall)
    : ledger_(std::move(ledger)), pool_(pool), lockCall_(lockCall), bytes_(length) {
    if (pool_ == D3DPOOL_DEFAULT) {
        ++ledger_->defaultPoolResources;
    }
}

BufferBytes::~BufferBytes() {
    if (pool_ == D3DPOOL_DEFAULT) {
        --ledger_->defaultPoolResources;
    }
}

HRESULT BufferBytes::Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data) {
    const std::uint64_t length = bytes_.size();
    // Size 0 means up to the end. With 100 bytes and offset 40, sizes 0 and 60 both end at 100 and
    // pass, while 61 is refused; the 64-bit sum cannot wrap.
    const std::uint64_t end = size == 0 ? length : std::uint64_t{offset} + size;
    if (data == nullptr || locked_ || offset > length || end > length) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT fault = ledger_->host->TakeFault(lockCall_);
    if (FAILED(fault)) {
        return fault;
    }
    locked_ = true;
    *data = bytes_.data() + offset;
    return D3D_OK;
}

HRESULT BufferBytes::Unlock() {
    if (!locked_) {
        return D3DERR_INVALIDCALL;
    }
    locked_ = false;
    return D3D_OK;
}

SoftIndexBuffer::SoftIndexBuffer(std::shared_ptr<DeviceLedger> ledger, std::uint32_t length,
                                 std::uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : bytes_(std::move(ledger), length, pool, DeviceCall::kLockIndexBuffer) {
    desc_.Format = format;
    desc_.Usage = usage;
    desc_.Pool = pool;
    desc_.Size = length;
}

// The lock flags are ignored, so the old contents stay whatever they ask.
HRESULT SoftIndexBuffer::Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                              std::uint32_t) {
    return bytes_.Lock(offset, size, data);
}

HRESULT SoftIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = desc_;
    return D3D_OK;
}

// The fvf is only recorded for GetDesc; it does not affect the bytes or their locking.
SoftVertexBuffer::SoftVertexBuffer(std::shared_ptr<DeviceLedger> ledger, std::uint32_t length,
                                   std::uint32_t usage, std::uint32_t fvf, D3DPOOL pool)
    : bytes_(std::move(ledger), length, pool, DeviceCall::kLockVertexBuffer) {
    desc_.Usage = usage;
    desc_.Pool = pool;
    desc_.Size = length;
    desc_.FVF = fvf;
}

HRESULT SoftVertexBuffer::Lock(std::uint32_t offset, std::uint32_t size, std::uint8_t** data,
                               std::uint32_t) {
    return bytes_.Lock(offset, size, data);
}

HRESULT SoftVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = desc_;
    return D3D_OK;
}

}  // namespace platform
