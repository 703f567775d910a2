// One node of an animation's bone tree: which bone matrix drives it, which skin matrix it feeds,
// and its children, read depth first from the file's node records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ByteReader.h"
#include "platform/graphics/D3DXMath.h"

// Bounds a node record must keep; a record outside them makes the whole file unusable.
struct BoneTreeLimits {
    std::uint32_t boneCount = 0;
    std::uint32_t skinCount = 0;
};

class BoneNode {
public:
    // The names are copied through a buffer of this size in the file's writer.
    static constexpr std::uint32_t kNameLimit = 256;
    // Far deeper than any skeleton; keeps the recursive walks off the end of the stack.
    static constexpr int kDepthLimit = 256;
    // Matrix index, skin index, child count and name length.
    static constexpr std::uint32_t kNodeHeadBytes = 16;

    BoneNode() = default;
    BoneNode(const BoneNode&) = delete;
    BoneNode& operator=(const BoneNode&) = delete;
    BoneNode(BoneNode&&) = default;
    BoneNode& operator=(BoneNode&&) = default;
    virtual ~BoneNode() = default;
    virtual void Clear();
    // Depth first, the node itself before its children; null when nothing matches.
    virtual BoneNode* FindByName(std::string_view name);
    virtual BoneNode* FindById(int matrixIndex);

    // This node's record and its subtree; each node read takes one from remaining. False for a
    // short record, a name of kNameLimit bytes or more, an index outside the limits, more
    // nodes than remaining or than the bytes left can hold, or a tree deeper than kDepthLimit.
    bool Load(ByteReader& reader, std::uint32_t* remaining, int depth,
              const BoneTreeLimits& limits);
    // combined := bone matrix x parent; the skin matrix it feeds := offset x combined.
    void UpdateCombined(platform::D3DXMATRIX* skins, const platform::D3DXMATRIX* bones,
                        const platform::D3DXMATRIX* offsets, const platform::D3DXMATRIX& parent);

    const std::string& Name() const { return name_; }
    int MatrixIndex() const { return matrixIndex_; }
    int SkinIndex() const { return skinIndex_; }
    int Depth() const { return depth_; }
    const platform::D3DXMATRIX& Local() const { return local_; }
    const platform::D3DXMATRIX& InverseLocal() const { return inverseLocal_; }
    const platform::D3DXMATRIX& Combined() const { return combined_; }
    const std::vector<BoneNode>& Children() const { return children_; }

private:
    std::string name_;
    int matrixIndex_ = -1;
    int skinIndex_ = -1;
    platform::D3DXMATRIX local_;
    platform::D3DXMATRIX inverseLocal_;
    platform::D3DXMATRIX combined_;
    std::vector<BoneNode> children_;
    int depth_ = 0;
};

// 16 floats row by row.
platform::D3DXMATRIX ReadMatrix(ByteReader& reader);
