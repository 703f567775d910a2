// Vertex buffers in their registry, restored across a device loss like index buffers. Nothing
// in the game creates one yet; the registry takes part in the device's fan-outs and release.
#pragma once

#include <cstdint>

#include "platform/graphics/D3D8.h"

class VertexBuffer {
public:
    VertexBuffer() = default;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    virtual ~VertexBuffer();

    // The parameters are kept only when the device made the buffer.
    platform::HRESULT Create(std::uint32_t vertexCount, std::uint32_t stride, std::uint32_t usage,
                             std::uint32_t fvf, platform::D3DPOOL pool);
    void OnLost();
    void OnReset();

private:
    void ReleaseBuffer();

    std::uint32_t vertexCount_ = 0;
    std::uint32_t stride_ = 0;
    std::uint32_t usage_ = 0;
    std::uint32_t fvf_ = 0;
    platform::D3DPOOL pool_ = platform::D3DPOOL_DEFAULT;
    platform::IDirect3DVertexBuffer8* buffer_ = nullptr;
};

void DeleteAllVertexBuffers();
void NotifyVertexBuffersLost();
void NotifyVertexBuffersReset();
