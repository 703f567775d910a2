// The items the render list draws in a frame, taken from its fixed pools. Only the screen quad
// is taken in this game; the other kinds are complete for 3D scenes.
#pragma once

#include <cstdint>

#include "draw2d/ScreenVertex.h"
#include "gfx/RenderStates.h"
#include "gfx/VertexShader.h"

enum DrawItemKind : int {
    QuadItemKind = 0,
    AnimModelItemKind = 1,
    ScreenQuadItemKind = 2,
    MeshItemKind = 3,
    ModelItemKind = 4,
};

// Blend modes; any other value leaves the blend states as the previous item set them.
inline constexpr int kBlendAdditive = 0;
inline constexpr int kBlendAlpha = 1;

class DrawItemInterface {
public:
    virtual ~DrawItemInterface() = default;
    virtual void Update() = 0;
    virtual void Draw() = 0;
};

class DrawItem : public DrawItemInterface {
public:
    void Update() override {}
    virtual void ComputeDepthKey() {}

    int GetDepthKey() const { return depthKey_; }
    int BlendMode() const { return blendMode_; }
    void SetBlendMode(int mode) { blendMode_ = mode; }

protected:
    void SetDepthKey(int key) { depthKey_ = key; }
    // The blend table of the mode.
    void ApplyBlendStates() const;

private:
    int depthKey_ = 0;
    int blendMode_ = 0;
};

class TransformItem : public DrawItem {
public:
    virtual void SetPosition(float x, float y, float z);
    // Rotation mode 0.
    virtual void SetRotation(float yaw, float pitch, float roll);
    // Rotation mode 1.
    virtual void SetRotationFromVectors(float dx, float dy, float dz, float ux, float uy, float uz);
    virtual void SetScale(float x, float y, float z);
    // Fills the shared transform with this item's position, rotation and scale.
    virtual void ApplyWorld();

    float X() const { return x_; }
    float Y() const { return y_; }
    float Z() const { return z_; }

protected:
    // The view-space depth of the position scaled into the render list's depth range.
    void ComputeViewDepthKey();

private:
    float x_ = 0, y_ = 0, z_ = 0;
    float yaw_ = 0, pitch_ = 0, roll_ = 0;
    float directionX_ = 0, directionY_ = 0, directionZ_ = 0;
    float upX_ = 0, upY_ = 0, upZ_ = 0;
    float scaleX_ = 1, scaleY_ = 1, scaleZ_ = 1;
    int rotationMode_ = 0;
};

// Kind 2: four pre-transformed vertices drawn with the quad index list.
class ScreenQuadItem : public TransformItem {
public:
    ScreenQuadItem();
    void Draw() override;
    // int(z x 0x70000), truncated.
    void ComputeDepthKey() override;

    // The common set-up of a 2D sprite: the slot, alpha blending, the position without
    // rotation at unit scale, the depth key and the shared transform.
    void PlaceSprite(int slot, float x, float y, float z);
    // The four corners of the axis-aligned rectangle, each at depth z in the colour.
    void SetCorners(float left, float top, float right, float bottom, float z,
                    std::uint32_t colour);

    ScreenVertex* Vertices() { return vertices_; }
    const ScreenVertex* Vertices() const { return vertices_; }
    int TextureSlot() const { return textureSlot_; }
    void SetTextureSlot(int slot) { textureSlot_ = slot; }

private:
    ScreenVertex vertices_[4];
    int textureSlot_ = -1;
};

// The vertex of a quad in the world (vertex format 0x142).
struct WorldVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(WorldVertex) == 24);

// Kind 0: a quad in the world that turns to face the viewer.
class QuadItem : public TransformItem {
public:
    void Draw() override;
    void ComputeDepthKey() override { ComputeViewDepthKey(); }

    WorldVertex* Vertices() { return vertices_; }
    int TextureSlot() const { return textureSlot_; }
    void SetTextureSlot(int slot) { textureSlot_ = slot; }

private:
    WorldVertex vertices_[4] = {};
    int textureSlot_ = -1;
};

// What mesh and model items set before their triangles: the shader (by handle with its
// constants, or a vertex format code), culling, lighting, the item's transform as the shared
// transform's world matrix (the device's world transform in format-code mode; a shader takes its
// matrices from its constants) and the render- and stage-state lists.
struct MeshStates {
    void ApplyMeshStates(TransformItem& item) const;

    std::uint32_t shader = 0;  // a shader handle (mode 0) or a vertex format code (mode 1)
    int shaderMode = 0;
    int lightHandle = -1;
    int cullFlag = 0;  // 1: counter-clockwise culling
    const ShaderConstantRecord* shaderConstants = nullptr;
    const RenderStatePair* renderStates = nullptr;
    int renderStateCount = 0;
    const RenderStatePair* stageStates = nullptr;
    int stageStateCount = 0;
};

// CULLMODE CCW for cull flag 1, else NONE; lighting off for light -1, else on with the light in
// device slot 0.
void ApplyCullingAndLight(int cullFlag, int lightHandle);

// Kind 3: indexed triangles with their own shader, constants and state lists.
struct MeshItem : public TransformItem, MeshStates {
    // Shader, culling, light, the shared transform's world matrix (the device's world transform
    // in format-code mode; a shader takes its matrices from its constants), the state lists,
    // then the triangles from memory.
    void Draw() override;
    void ComputeDepthKey() override { ComputeViewDepthKey(); }

    const void* vertexData = nullptr;
    const std::uint16_t* indexData = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    int vertexStride = 0;
    int textureSlot = -1;
};

// Kind 1: an animated model of the render list's model slot.
struct AnimModelItem : public TransformItem {
    // States, culling, lighting and the shared transform's world (or billboard) matrix; the
    // render list draws the model slot after it.
    void Draw() override;
    void ComputeDepthKey() override { ComputeViewDepthKey(); }
    // The two animation frames and the blend factor between them.
    void GetFrames(int* a, int* b, float* t) const {
        *a = frameA;
        *b = frameB;
        *t = blend;
    }

    int modelIndex = 0;
    int textureSlot = -1;
    int animationIndex = -1;
    int frameA = 0;
    int frameB = 0;
    float blend = 0;
    int lightHandle = -1;
    int worldMode = 0;  // 0 world, 1 billboard
    int cullFlag = 0;
};

// Kind 4: a model of the model slot drawn with its own shader and state lists.
struct ModelItem : public TransformItem, MeshStates {
    // The mesh states without triangles; the render list draws the model slot's object around
    // them.
    void Draw() override;
    void ComputeDepthKey() override { ComputeViewDepthKey(); }

    int modelIndex = 0;
    int cullOff = 0;  // 0: tested against the frustum
    int textureSlot = -1;
};

// The depth-key scale of the render list: keys run from 0 to 0x70000.
inline constexpr double kDepthKeyScale = 458752.0;
// Truncates toward zero, saturating at the int range; NaN gives 0.
int TruncateToInt(double value);
