// Vertex shaders in their registry, made from compiled shader files with a caller's vertex
// declaration, and the shader constants. Shaders survive a device reset and are deleted only
// when the device is released.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics/D3D8Types.h"

class VertexShader {
public:
    static constexpr std::uint32_t kNoShader = 0xFFFFFFFFu;

    VertexShader() = default;
    VertexShader(const VertexShader&) = delete;
    VertexShader& operator=(const VertexShader&) = delete;
    // Deletes the device's shader when there is one.
    virtual ~VertexShader();

    // For software vertex processing when the device has no hardware vertex processing.
    platform::HRESULT Create(const std::uint32_t* function, const std::uint32_t* declaration);
    void Select();

    std::uint32_t ShaderHandle() const { return shaderHandle_; }

private:
    std::uint32_t shaderHandle_ = kNoShader;
};

// One element of a constant list; a record whose count is 0 ends the list.
struct ShaderConstantRecord {
    std::uint32_t firstRegister;
    std::uint32_t constantCount;
    float constants[16];  // up to four constants of four floats
};

// Handle or -1.
int NewVertexShader(const std::uint32_t* function, const std::uint32_t* declaration);
// The file holds the function tokens as the device takes them; -1 when it is missing, holds no
// end token behind its version token, or the device refuses it.
int LoadVertexShader(std::string_view fileName, const std::uint32_t* declaration);
// A bad handle leaves the device's shader as it was.
void SelectVertexShader(int handle);
platform::HRESULT SetShaderConstant(std::uint32_t firstRegister, const void* constants,
                                    std::uint32_t count);
// 0, or the first failing result.
platform::HRESULT SetShaderConstantList(const ShaderConstantRecord* records);
void DeleteAllVertexShaders();
