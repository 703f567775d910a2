// Index buffers in their registry. Each remembers its creation parameters, so a default-pool
// buffer is released when the device is lost and made again (empty) after the reset.
#pragma once

#include <cstdint>

#include "platform/graphics/D3D8.h"

class IndexBuffer {
public:
    IndexBuffer() = default;
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;
    virtual ~IndexBuffer();

    // The parameters are kept only when the device made the buffer.
    platform::HRESULT Create(std::uint32_t length, std::uint32_t usage, platform::D3DFORMAT format,
                             platform::D3DPOOL pool);
    // The locked bytes, or null when there is no buffer or the lock failed.
    std::uint8_t* Lock(std::uint32_t flags, std::uint32_t offset, std::uint32_t size);
    platform::HRESULT Unlock();
    void OnLost();
    void OnReset();

    platform::IDirect3DIndexBuffer8* Buffer() const { return buffer_; }

private:
    void ReleaseBuffer();

    std::uint32_t length_ = 0;
    std::uint32_t usage_ = 0;
    platform::D3DFORMAT format_ = platform::D3DFMT_INDEX16;
    platform::D3DPOOL pool_ = platform::D3DPOOL_DEFAULT;
    platform::IDirect3DIndexBuffer8* buffer_ = nullptr;
};

// Handle or -1.
int NewIndexBuffer(std::uint32_t length, std::uint32_t usage, platform::D3DFORMAT format,
                   platform::D3DPOOL pool);
IndexBuffer* GetIndexBuffer(int handle);
// Offset 0 and size 0 lock the whole buffer; null for a bad handle or a failed lock.
std::uint8_t* LockIndexBuffer(int handle, std::uint32_t flags, std::uint32_t offset,
                              std::uint32_t size);
// D3DERR_INVALIDCALL for a bad handle.
platform::HRESULT UnlockIndexBuffer(int handle);
void DeleteAllIndexBuffers();
void NotifyIndexBuffersLost();
void NotifyIndexBuffersReset();
