/*
 * Owns Direct3D vertex buffers and carries them across a device reset. Create stores its arguments
 * beside the buffer, OnLost drops a default-pool buffer but keeps those arguments, and OnReset
 * passes them to Create again. The vertices are not kept, so they must be written anew after a
 * reset.
 */
#include "gfx/VertexBuffer.h"

#include <cstdint>

#include "gfx/DeviceState.h"
#include "gfx/HandleTable.h"

namespace {

HandleTable<VertexBuffer>& VertexBufferTable() {
    static HandleTable<VertexBuffer> table;
    return table;
}

}  // namespace

VertexBuffer::~VertexBuffer() {
    ReleaseBuffer();
}

platform::HRESULT VertexBuffer::Create(std::uint32_t vertexCount, std::uint32_t stride,
                                       std::uint32_t usage, std::uint32_t fvf,
                                       platform::D3DPOOL pool) {
    platform::IDirect3DDevice8* device = GetDevice();
    // Multiplied in 64 bits: 65536 vertices of 65536 bytes would wrap to a length of 0 in 32 bits,
    // but are refused here.
    const std::uint64_t length = static_cast<std::uint64_t>(vertexCount) * stride;
    if (device == nullptr || length > UINT32_MAX) {
        return platform::D3DERR_INVALIDCALL;
    }
    platform::IDirect3DVertexBuffer8* buffer = nullptr;
    const platform::HRESULT result =
        device->CreateVertexBuffer(static_cast<std::uint32_t>(length), usage, fvf, pool, &buffer);
    if (platform::FAILED(result)) {
        return result;
    }
    // The old buffer goes only once the new one exists, so a failed call leaves the buffer and its
    // parameters unchanged.
    ReleaseBuffer();
    buffer_ = buffer;
    vertexCount_ = vertexCount;
    stride_ = stride;
    usage_ = usage;
    fvf_ = fvf;
    pool_ = pool;
    return result;
}

void VertexBuffer::OnLost() {
    if (pool_ == platform::D3DPOOL_DEFAULT) {
        ReleaseBuffer();
    }
}

void VertexBuffer::OnReset() {
    if (pool_ == platform::D3DPOOL_DEFAULT) {
        Create(vertexCount_, stride_, usage_, fvf_, pool_);
    }
}

void VertexBuffer::ReleaseBuffer() {
    if (buffer_ != nullptr) {
        buffer_->Release();
        buffer_ = nullptr;
    }
}

void DeleteAllVertexBuffers() {
    VertexBufferTable().DeleteAll();
}

void NotifyVertexBuffersLost() {
    // Has to come before the device reset, and NotifyVertexBuffersReset after it.
    VertexBufferTable().ForEach([](VertexBuffer& buffer) { buffer.OnLost(); });
}

void NotifyVertexBuffersReset() {
    VertexBufferTable().ForEach([](VertexBuffer& buffer) { buffer.OnReset(); });
}
