// A skeletal animation: the bone tree and, for every frame, the rotation, scale and translation
// of every bone, read from a "QUILMAR_3D_ANIME" file; posed for a frame or between two frames,
// turned into bone matrices and, through the tree with the skin world and view, into the skin
// matrices that the skinning shaders take as constants.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model3d/BoneNode.h"
#include "platform/graphics/D3DXMath.h"

struct AnimKey {
    platform::D3DXQUATERNION rotation;
    platform::D3DXVECTOR3 scale;
    platform::D3DXVECTOR3 translation;
};

class Animation {
public:
    static constexpr std::uint32_t kKeyBytes = 40;
    static constexpr std::uint32_t kHeaderBytes = 32;

    Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation() = default;

    // Every array freed, both counts 0, the root cleared.
    virtual void Release();
    // 1, or 0 with the animation as it was: a missing file, another signature, or counts,
    // indices, names or a tree that the file does not hold.
    virtual int Load(std::string_view fileName);
    // Pose := the keys of frame f; a frame outside the file does nothing.
    virtual void SetFrame(int f);
    // The pose between frames a and b: t = 0 gives a, t = 1 gives b.
    virtual void Interpolate(int a, int b, float t);
    // Bone matrices from the pose (scale x rotation x translation), then UpdateHierarchy.
    virtual void BuildBoneMatrices();
    // Skin matrices through the tree from skin world x skin view.
    virtual void UpdateHierarchy();

    // Shader and constants around the drawing of one skinned mesh. 0, with nothing selected or
    // set, for a vertex format outside the four skinned ones or more skin matrices than the
    // device's constant registers hold; the caller then draws nothing and does not call
    // EndSkinnedDraw.
    int BeginSkinnedDraw(std::uint32_t vertexFormat, const platform::D3DXMATRIX& projection,
                         const float lightDirection[3], float k, platform::D3DCOLORVALUE ambient,
                         platform::D3DCOLORVALUE diffuse, int toon);
    void EndSkinnedDraw();

    std::uint32_t FrameCount() const { return frameCount_; }
    std::uint32_t BoneCount() const { return boneCount_; }
    std::uint32_t SkinCount() const { return skinCount_; }
    std::uint32_t Reserved() const { return reserved_; }
    BoneNode& Root() { return root_; }
    const std::vector<AnimKey>& Pose() const { return pose_; }
    const std::vector<platform::D3DXMATRIX>& BoneMatrices() const { return bones_; }
    const std::vector<platform::D3DXMATRIX>& SkinMatrices() const { return skins_; }

private:
    std::vector<AnimKey> keys_;
    std::vector<AnimKey> pose_;
    std::vector<AnimKey> extra_;
    std::vector<std::uint8_t> flags_;
    std::vector<platform::D3DXMATRIX> offsets_;
    std::vector<platform::D3DXMATRIX> skins_;
    std::vector<platform::D3DXMATRIX> bones_;
    std::uint32_t frameCount_ = 0;
    std::uint32_t boneCount_ = 0;
    std::uint32_t reserved_ = 0;
    std::uint32_t skinCount_ = 0;
    BoneNode root_;
    std::uint32_t savedSoftwareProcessing_ = 0;
};

// Copied before each skinned draw; they stay until set again.
void SetSkinWorld(const platform::D3DXMATRIX& matrix);
void SetSkinView(const platform::D3DXMATRIX& matrix);
const platform::D3DXMATRIX& GetSkinWorld();
const platform::D3DXMATRIX& GetSkinView();
