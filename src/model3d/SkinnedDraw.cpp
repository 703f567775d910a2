// The shader and constants around one skinned draw.
#include "gfx/Device.h"
#include "gfx/DeviceState.h"
#include "gfx/VertexShader.h"
#include "model3d/Animation.h"
#include "model3d/SkinShaders.h"

using namespace platform;

// Returns 1 once the device is set up for the draw. Each check comes before the first state
// change, so a return of 0 leaves nothing for EndSkinnedDraw to undo.
int Animation::BeginSkinnedDraw(std::uint32_t vertexFormat, const D3DXMATRIX& projection,
                                const float lightDirection[3], float k, D3DCOLORVALUE ambient,
                                D3DCOLORVALUE diffuse, int toon) {
    IDirect3DDevice8* device = GetDevice();
    const int blend = SkinShaderIndex(vertexFormat);
    // The skin matrices must fit in the constant registers: with 96 of them, 29 matrices end
    // exactly at 9 + 87 = 96, while 30 would need 99. The 64-bit product cannot wrap for a huge
    // count.
    if (device == nullptr || blend < 0 ||
        kFirstSkinRegister + 3 * std::uint64_t{skinCount_} >
            GetDeviceState().caps.MaxVertexShaderConst) {
        return 0;
    }
    // The index doubles as the render state's value, which counts weights: 0 for one bone, 3 for
    // four.
    device->SetRenderState(D3DRS_VERTEXBLEND, static_cast<std::uint32_t>(blend));
    device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
    SelectVertexShader(SkinShaders[toon == 1 ? blend + 4 : blend]);

    const float c0[4] = {1.0f, k, 0.0f, 765.01f};
    SetShaderConstant(0, c0, 1);
    const D3DXVECTOR4 toLight{-lightDirection[0], -lightDirection[1], -lightDirection[2], 1.0f};
    D3DXVECTOR4 c1;
    D3DXVec4Normalize(&c1, &toLight);
    SetShaderConstant(1, &c1, 1);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &projection);
    SetShaderConstant(2, &transposed, 4);
    SetShaderConstant(7, &ambient, 1);
    SetShaderConstant(8, &diffuse, 1);
    for (std::uint32_t i = 0; i < skinCount_; ++i) {
        // Transposing puts a matrix column in each register. Three are enough for a skin, since
        // the fourth column of an affine matrix is constant.
        D3DXMatrixTranspose(&transposed, &skins_[i]);
        SetShaderConstant(kFirstSkinRegister + 3 * i, &transposed, 3);
    }
    if (HasHardwareVertexProcessing() == 0) {
        // There is one saved value, so calls must not nest: a second begin would save the 1 set
        // here.
        device->GetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, &savedSoftwareProcessing_);
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 1);
    }
    return 1;
}

// Puts back the processing mode and turns blending off; the selected shader and its constants stay
// as they are.
void Animation::EndSkinnedDraw() {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    if (HasHardwareVertexProcessing() == 0) {
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, savedSoftwareProcessing_);
    }
    device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
}
