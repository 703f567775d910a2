/*
 * Places drawable items, turns their depth into an integer sort key, and issues one indexed draw
 * call per item with the device states it needs. World placement goes through a single shared
 * Transform that ApplyWorld overwrites, so billboards and meshes fill it again just before
 * drawing. Screen quads are drawn from vertices already in screen coordinates instead. Without a
 * device the Draw methods do nothing.
 */
#include "draw2d/DrawItems.h"

#include <cmath>
#include <limits>

#include "draw2d/RenderList.h"
#include "gfx/DeviceState.h"
#include "gfx/DeviceTransforms.h"
#include "model3d/Lighting.h"
#include "model3d/Transform.h"

int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Converting an out-of-range double to int is undefined in C++, so values are clamped first:
    // 3e9 gives 2147483647, while -2.7 simply truncates to -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

void DrawItem::ApplyBlendStates() const {
    // Any other mode sets nothing, so the blend states already on the device stay in force.
    if (blendMode_ == kBlendAdditive) {
        ApplyRenderStates(QuadAddStates);
    } else if (blendMode_ == kBlendAlpha) {
        ApplyRenderStates(QuadAlphaStates);
    }
}

void TransformItem::SetPosition(float x, float y, float z) {
    x_ = x;
    y_ = y;
    z_ = z;
}

void TransformItem::SetRotation(float yaw, float pitch, float roll) {
    yaw_ = yaw;
    pitch_ = pitch;
    roll_ = roll;
    // The mode picks which stored rotation ApplyWorld uses, so the last rotation setter called
    // wins and the other's values are ignored.
    rotationMode_ = 0;
}

void TransformItem::SetRotationFromVectors(float dx, float dy, float dz, float ux, float uy,
                                           float uz) {
    directionX_ = dx;
    directionY_ = dy;
    directionZ_ = dz;
    upX_ = ux;
    upY_ = uy;
    upZ_ = uz;
    rotationMode_ = 1;
}

void TransformItem::SetScale(float x, float y, float z) {
    scaleX_ = x;
    scaleY_ = y;
    scaleZ_ = z;
}

void TransformItem::ApplyWorld() {
    Transform& shared = GetSharedTransform();
    shared.Reset();
    shared.SetPosition(x_, y_, z_);
    if (rotationMode_ == 0) {
        shared.SetRotationYawPitchRoll(yaw_, pitch_, roll_);
    } else {
        shared.SetRotationFromVectors(directionX_, directionY_, directionZ_, upX_, upY_, upZ_);
    }
    shared.SetScale(scaleX_, scaleY_, scaleZ_);
}

void TransformItem::ComputeViewDepthKey() {
    const platform::D3DXVECTOR4 position{x_, y_, z_, 1};
    platform::D3DXVECTOR4 viewPosition;
    platform::D3DXVec4Transform(&viewPosition, &position, GetView());
    const DepthRange& range = GetRenderList().GetDepthRange();
    const float z = viewPosition.z;
    // Only a depth strictly between the planes is scaled: with a range of 200, z = 50 gives a
    // quarter of kDepthKeyScale. Anything else, including a NaN depth or a zero range, gets the
    // full scale as its key.
    if (range.nearPlane < z && z < range.farPlane && range.range != 0) {
        SetDepthKey(TruncateToInt(z / range.range * kDepthKeyScale));
    } else {
        SetDepthKey(static_cast<int>(kDepthKeyScale));
    }
}

ScreenQuadItem::ScreenQuadItem() {
    for (ScreenVertex& vertex : vertices_) {
        vertex = ScreenVertex{0, 0, 0, 1.0f, 0, 0, 0};
    }
}

void ScreenQuadItem::PlaceSprite(int slot, float x, float y, float z) {
    textureSlot_ = slot;
    SetBlendMode(kBlendAlpha);
    SetPosition(x, y, z);
    SetRotation(0, 0, 0);
    SetScale(1, 1, 1);
    ComputeDepthKey();
    ApplyWorld();
}

void ScreenQuadItem::SetCorners(float left, float top, float right, float bottom, float z,
                                std::uint32_t colour) {
    // The order is top left, top right, bottom left, bottom right. QuadIndices refers to the
    // corners by these positions, so the two must agree. Texture coordinates are left alone.
    const float positions[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int corner = 0; corner < 4; ++corner) {
        vertices_[corner].x = positions[corner][0];
        vertices_[corner].y = positions[corner][1];
        vertices_[corner].z = z;
        vertices_[corner].rhw = 1.0f;
        vertices_[corner].colour = colour;
    }
}

void ScreenQuadItem::ComputeDepthKey() {
    // Here z is taken directly as a fraction of the scale, with no view transform: 0.5 gives half
    // of kDepthKeyScale.
    SetDepthKey(TruncateToInt(static_cast<double>(Z()) * kDepthKeyScale));
}

void ScreenQuadItem::Draw() {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    ApplyTextureStageStates(0, QuadStageStates);
    device->SetVertexShader(platform::kFvfScreenVertex);
    ApplyBlendStates();
    device->DrawIndexedPrimitiveUP(platform::D3DPT_TRIANGLELIST, 0, 4, 2, QuadIndices,
                                   platform::D3DFMT_INDEX16, vertices_, sizeof(ScreenVertex));
}

void QuadItem::Draw() {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    // The shared transform may still hold another item's placement, so it is refilled before the
    // billboard step uses it.
    ApplyWorld();
    Transform& shared = GetSharedTransform();
    shared.BillboardWorld();
    shared.ApplyWorld();
    ApplyTextureStageStates(0, QuadStageStates);
    ApplyBlendStates();
    DisableLighting();
    device->SetRenderState(platform::D3DRS_CULLMODE, platform::D3DCULL_NONE);
    device->SetVertexShader(platform::kFvfWorldVertex);
    device->DrawIndexedPrimitiveUP(platform::D3DPT_TRIANGLELIST, 0, 4, 2, QuadIndices,
                                   platform::D3DFMT_INDEX16, vertices_, sizeof(WorldVertex));
}

void ApplyCullingAndLight(int cullFlag, int lightHandle) {
    if (platform::IDirect3DDevice8* device = GetDevice()) {
        // Only a flag of exactly 1 culls; other values draw both sides.
        device->SetRenderState(platform::D3DRS_CULLMODE,
                               cullFlag == 1 ? platform::D3DCULL_CCW : platform::D3DCULL_NONE);
    }
    if (lightHandle == -1) {
        DisableLighting();
    } else {
        EnableLighting();
        SelectLight(lightHandle, 0);
    }
}

void MeshStates::ApplyMeshStates(TransformItem& item) const {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    // Mode 0 passes shader to SelectVertexShader as a number, mode 1 hands it to the device
    // unchanged, and other modes leave the current shader bound.
    if (shaderMode == 0) {
        SelectVertexShader(static_cast<int>(shader));
        if (shaderConstants != nullptr) {
            SetShaderConstantList(shaderConstants);
        }
    } else if (shaderMode == 1) {
        device->SetVertexShader(shader);
    }
    ApplyCullingAndLight(cullFlag, lightHandle);
    item.ApplyWorld();
    Transform& shared = GetSharedTransform();
    shared.World();
    if (shaderMode == 1) {
        shared.ApplyWorld();
    }
    // The item's own lists come last, so a cull mode or lighting state in them overrides what
    // ApplyCullingAndLight set.
    if (renderStates != nullptr) {
        ApplyRenderStates(renderStates, renderStateCount);
    }
    if (stageStates != nullptr) {
        ApplyTextureStageStates(0, stageStates, stageStateCount);
    }
}

void MeshItem::Draw() {
    platform::IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) {
        return;
    }
    ApplyMeshStates(*this);
    // The call takes a triangle count, not an index count: 36 indices make 12 triangles, and a
    // remainder below three is dropped.
    device->DrawIndexedPrimitiveUP(
        platform::D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertexCount),
        static_cast<std::uint32_t>(indexCount / 3), indexData, platform::D3DFMT_INDEX16, vertexData,
        static_cast<std::uint32_t>(vertexStride));
}
