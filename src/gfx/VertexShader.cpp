/*
 * Keeps vertex shaders in one table, reached by handle, and carries out the work on the current
 * device. Loading a file checks its tokens and hands them to NewVertexShader, which puts the
 * object in the table only after the device has taken it, so a refused shader never gets a handle.
 * Selecting goes from handle to object to device, while constants go straight to the device's
 * registers. The device is fetched anew for each call on it; without one, creating and setting
 * constants fail, and selecting does nothing.
 */
#include "gfx/VertexShader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "archive/FileData.h"
#include "gfx/Device.h"
#include "gfx/DeviceState.h"
#include "gfx/HandleTable.h"

namespace {

HandleTable<VertexShader>& VertexShaderTable() {
    static HandleTable<VertexShader> table;
    return table;
}

}  // namespace

VertexShader::~VertexShader() {
    if (shaderHandle_ != kNoShader) {
        // With no device left there is nothing to call, and the handle is just forgotten.
        if (platform::IDirect3DDevice8* device = GetDevice()) {
            device->DeleteVertexShader(shaderHandle_);
        }
        shaderHandle_ = kNoShader;
    }
}

platform::HRESULT VertexShader::Create(const std::uint32_t* function,
                                       const std::uint32_t* declaration) {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    const std::uint32_t usage =
        HasHardwareVertexProcessing() ? 0 : platform::D3DUSAGE_SOFTWAREPROCESSING;
    return device->CreateVertexShader(declaration, function, &shaderHandle_, usage);
}

void VertexShader::Select() {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        device->SetVertexShader(shaderHandle_);
    }
}

int NewVertexShader(const std::uint32_t* function, const std::uint32_t* declaration) {
    auto* shader = new (std::nothrow) VertexShader;
    if (shader == nullptr) {
        return -1;
    }
    if (platform::FAILED(shader->Create(function, declaration))) {
        delete shader;
        return -1;
    }
    return VertexShaderTable().Create(shader);
}

int LoadVertexShader(std::string_view fileName, const std::uint32_t* declaration) {
    FileData file;
    if (file.Load(fileName) == nullptr) {
        return -1;
    }
    // The device reads tokens up to the end token behind the version token: a file without one
    // among its whole tokens would be read past its end. Copying gives aligned tokens.
    std::vector<std::uint32_t> tokens(file.GetSize() / 4);
    // Fewer than two whole tokens cannot hold both a version and an end token: a 7-byte file gives
    // 7 / 4 = 1 and is refused. This also keeps begin() + 1 valid below.
    if (tokens.size() < 2) {
        return -1;
    }
    std::memcpy(tokens.data(), file.GetData(), tokens.size() * 4);
    if (std::find(tokens.begin() + 1, tokens.end(), platform::D3DVS_END) == tokens.end()) {
        return -1;
    }
    return NewVertexShader(tokens.data(), declaration);
}

void SelectVertexShader(int handle) {
    if (VertexShader* shader = VertexShaderTable().Get(handle)) {
        shader->Select();
    }
}

platform::HRESULT SetShaderConstant(std::uint32_t firstRegister, const void* constants,
                                    std::uint32_t count) {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return platform::D3DERR_INVALIDCALL;
    }
    return device->SetVertexShaderConstant(firstRegister, constants, count);
}

platform::HRESULT SetShaderConstantList(const ShaderConstantRecord* records) {
    // The count is tested before a record is used, so a list that starts with a zero count sets
    // nothing and returns 0. Records ahead of a failing one stay set.
    for (const ShaderConstantRecord* record = records; record->constantCount != 0; ++record) {
        const platform::HRESULT result =
            SetShaderConstant(record->firstRegister, record->constants, record->constantCount);
        if (platform::FAILED(result)) {
            return result;
        }
    }
    return 0;
}

void DeleteAllVertexShaders() {
    VertexShaderTable().DeleteAll();
}
