/*
 * Reads a bone tree from its node records and carries matrices down it. Load recurses in file
 * order, each node followed by its children's subtrees, with one shared count of the nodes still
 * allowed. The indices it accepts are bounded by the limits, and UpdateCombined relies on that
 * when it indexes the caller's arrays without checks. A failed Load leaves the node partly filled,
 * so the caller has to discard the tree.
 */
#include "model3d/BoneNode.h"

#include <cstring>

using platform::D3DXMATRIX;

// Takes 64 bytes and does not report a short read; callers check the room beforehand or ask the
// reader afterwards.
D3DXMATRIX ReadMatrix(ByteReader& reader) {
    D3DXMATRIX matrix;
    for (auto& row : matrix.m) {
        for (float& value : row) {
            value = reader.F32();
        }
    }
    return matrix;
}

void BoneNode::Clear() {
    name_.clear();
    matrixIndex_ = -1;
    skinIndex_ = -1;
    children_.clear();
    depth_ = 0;
}

BoneNode* BoneNode::FindByName(std::string_view name) {
    if (name_ == name) {
        return this;
    }
    for (BoneNode& child : children_) {
        if (BoneNode* found = child.FindByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// Load does not refuse two nodes with the same matrix index; the first in file order is found.
BoneNode* BoneNode::FindById(int matrixIndex) {
    if (matrixIndex_ == matrixIndex) {
        return this;
    }
    for (BoneNode& child : children_) {
        if (BoneNode* found = child.FindById(matrixIndex)) {
            return found;
        }
    }
    return nullptr;
}

// A record is 16 bytes of head, the name, and a 64-byte local matrix only when the skin index is
// -1. With a name of 8 bytes that makes 88 bytes without a skin and 24 with one.
bool BoneNode::Load(ByteReader& reader, std::uint32_t* remaining, int depth,
                    const BoneTreeLimits& limits) {
    if (*remaining == 0 || depth >= kDepthLimit) {
        return false;
    }
    depth_ = depth;
    const std::uint32_t matrixIndex = reader.U32();
    const std::int32_t skinIndex = reader.I32();
    const std::uint32_t childCount = reader.U32();
    const std::uint32_t nameLength = reader.U32();
    if (reader.Failed() || matrixIndex >= limits.boneCount ||
        (skinIndex != -1 &&
         (skinIndex < 0 || static_cast<std::uint32_t>(skinIndex) >= limits.skinCount)) ||
        nameLength >= kNameLimit || !reader.Has(nameLength)) {
        return false;
    }
    const std::span<const std::uint8_t> name = reader.View(nameLength);
    // The name ends at its first zero byte, if there is one: 8 bytes that begin with "arm" and a
    // zero keep 3 characters.
    const void* zero = std::memchr(name.data(), 0, name.size());
    const std::size_t kept =
        zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - name.data())
             : name.size();
    name_.assign(reinterpret_cast<const char*>(name.data()), kept);
    matrixIndex_ = static_cast<int>(matrixIndex);
    skinIndex_ = skinIndex;
    if (skinIndex == -1) {
        local_ = ReadMatrix(reader);
        if (reader.Failed()) {
            return false;
        }
        platform::D3DXMatrixInverse(&inverseLocal_, nullptr, &local_);
    }
    *remaining -= 1;
    children_.clear();
    // Each child takes a node of its own and at least its four leading words of the file, so
    // more children than nodes left, or than the bytes left can hold, cannot be right.
    if (childCount > *remaining || !reader.Has(std::uint64_t{childCount} * kNodeHeadBytes)) {
        return false;
    }
    // Sized only after the check above, so a false child count cannot cause a huge allocation. In
    // a file of 4 bones the root leaves 3, and a root claiming 4 children is refused.
    children_.resize(childCount);
    for (BoneNode& child : children_) {
        if (!child.Load(reader, remaining, depth + 1, limits)) {
            return false;
        }
    }
    return true;
}

void BoneNode::UpdateCombined(D3DXMATRIX* skins, const D3DXMATRIX* bones, const D3DXMATRIX* offsets,
                              const D3DXMATRIX& parent) {
    // Must be set before the children are visited, as it is their parent matrix: a child of the
    // root ends up with its own bone x the root's bone x the matrix passed to the root.
    combined_ = bones[matrixIndex_] * parent;
    if (skinIndex_ != -1) {
        // The offset stands on the left, so it acts on a vertex before the bone does.
        skins[skinIndex_] = offsets[skinIndex_] * combined_;
    }
    for (BoneNode& child : children_) {
        child.UpdateCombined(skins, bones, offsets, combined_);
    }
}
