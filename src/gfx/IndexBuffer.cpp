/*
 * Wraps Direct3D index buffers and hands them out by handle from one table. NewIndexBuffer creates
 * the buffer before registering it, and the lock and unlock functions look the handle up on each
 * call. Around a device reset the lost and reset notices run over the whole table; the objects
 * stay in their slots, so handles remain valid while the Direct3D buffers behind them are
 * replaced.
 */
#include "gfx/IndexBuffer.h"

#include <new>

#include "gfx/DeviceState.h"
#include "gfx/HandleTable.h"

namespace {

HandleTable<IndexBuffer>& IndexBufferTable() {
    static HandleTable<IndexBuffer> table;
    return table;
}

}  // namespace

IndexBuffer::~IndexBuffer() {
    ReleaseBuffer();
}

platform::HRESULT IndexBuffer::Create(std::uint32_t length, std::uint32_t usage,
                                      platform::D3DFORMAT format, platform::D3DPOOL pool) {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    platform::IDirect3DIndexBuffer8* buffer = nullptr;
    const platform::HRESULT result =
        device->CreateIndexBuffer(length, usage, format, pool, &buffer);
    if (platform::FAILED(result)) {
        return result;
    }
    // The old buffer goes only once the new one exists, so a failed Create leaves buffer and
    // parameters as they were.
    ReleaseBuffer();
    buffer_ = buffer;
    length_ = length;
    usage_ = usage;
    format_ = format;
    pool_ = pool;
    return result;
}

std::uint8_t* IndexBuffer::Lock(std::uint32_t flags, std::uint32_t offset, std::uint32_t size) {
    std::uint8_t* data = nullptr;
    if (buffer_ == nullptr || platform::FAILED(buffer_->Lock(offset, size, &data, flags))) {
        return nullptr;
    }
    return data;
}

platform::HRESULT IndexBuffer::Unlock() {
    return buffer_ != nullptr ? buffer_->Unlock() : platform::D3DERR_INVALIDCALL;
}

void IndexBuffer::OnLost() {
    // Direct3D 8 refuses to reset while default-pool resources are still held; managed ones
    // survive. The parameters are kept, because OnReset creates from them.
    if (pool_ == platform::D3DPOOL_DEFAULT) {
        ReleaseBuffer();
    }
}

void IndexBuffer::OnReset() {
    if (pool_ == platform::D3DPOOL_DEFAULT) {
        // If this fails, buffer_ stays null and Lock returns null, but the parameters remain, so
        // the next reset notice tries again.
        Create(length_, usage_, format_, pool_);
    }
}

void IndexBuffer::ReleaseBuffer() {
    if (buffer_ != nullptr) {
        buffer_->Release();
        buffer_ = nullptr;
    }
}

int NewIndexBuffer(std::uint32_t length, std::uint32_t usage, platform::D3DFORMAT format,
                   platform::D3DPOOL pool) {
    auto* buffer = new (std::nothrow) IndexBuffer;
    if (buffer == nullptr) {
        return -1;
    }
    if (platform::FAILED(buffer->Create(length, usage, format, pool))) {
        // Not yet in the table, so nothing else would delete it.
        delete buffer;
        return -1;
    }
    return IndexBufferTable().Create(buffer);
}

IndexBuffer* GetIndexBuffer(int handle) {
    return IndexBufferTable().Get(handle);
}

std::uint8_t* LockIndexBuffer(int handle, std::uint32_t flags, std::uint32_t offset,
                              std::uint32_t size) {
    IndexBuffer* buffer = GetIndexBuffer(handle);
    return buffer != nullptr ? buffer->Lock(flags, offset, size) : nullptr;
}

platform::HRESULT UnlockIndexBuffer(int handle) {
    IndexBuffer* buffer = GetIndexBuffer(handle);
    return buffer != nullptr ? buffer->Unlock() : platform::D3DERR_INVALIDCALL;
}

void DeleteAllIndexBuffers() {
    // Handles restart at 0 afterwards, so a handle kept from before may name a different, newer
    // buffer.
    IndexBufferTable().DeleteAll();
}

void NotifyIndexBuffersLost() {
    IndexBufferTable().ForEach([](IndexBuffer& buffer) { buffer.OnLost(); });
}

void NotifyIndexBuffersReset() {
    IndexBufferTable().ForEach([](IndexBuffer& buffer) { buffer.OnReset(); });
}
