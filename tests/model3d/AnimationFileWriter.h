// Writes "QUILMAR_3D_ANIME" files for the tests: a header, offset matrices, node records depth
// first and frame-major keys; each part can be written wrong on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ByteWriter.h"
#include "model3d/Animation.h"

namespace model3d_test {

// One node of the tree with its children. The two declared fields replace the real counts in the
// file; 0xFFFFFFFF means not set, so that value itself cannot be written as a false count.
struct NodeRecord {
    std::uint32_t matrixIndex = 0;
    std::int32_t skinIndex = -1;
    std::string name = "bone";
    std::vector<NodeRecord> children;
    std::uint32_t declaredChildren = 0xFFFFFFFFu;  // the real count unless set
    std::uint32_t declaredNameLength = 0xFFFFFFFFu;
};

// Leaves both declared counts unset, so the node is written with its true ones.
inline NodeRecord Node(std::uint32_t matrixIndex, std::int32_t skinIndex, std::string name,
                       std::vector<NodeRecord> children = {}) {
    NodeRecord node;
    node.matrixIndex = matrixIndex;
    node.skinIndex = skinIndex;
    node.name = std::move(name);
    node.children = std::move(children);
    return node;
}

// The header counts stand apart from the vectors and nothing compares them, so a test can make
// them disagree.
struct AnimationFile {
    std::uint32_t frames = 0;
    std::uint32_t bones = 0;
    std::uint32_t skins = 0;
    std::uint32_t reserved = 0x12345678u;
    std::vector<platform::D3DXMATRIX> offsets;
    NodeRecord root;
    std::vector<AnimKey> keys;  // frames x bones, frame-major
};

inline platform::D3DXMATRIX Identity() {
    platform::D3DXMATRIX m;
    platform::D3DXMatrixIdentity(&m);
    return m;
}

// No rotation and unit scale, so only the translation moves the bone.
inline AnimKey Key(float tx = 0, float ty = 0, float tz = 0) {
    AnimKey key;
    key.rotation = {0, 0, 0, 1};
    key.scale = {1, 1, 1};
    key.translation = {tx, ty, tz};
    return key;
}

inline void WriteMatrix(ByteWriter& out, const platform::D3DXMATRIX& m) {
    for (const auto& row : m.m) {
        for (float value : row) {
            out.F32(value);
        }
    }
}

// Writes the node and then each child's whole subtree, which gives the depth-first order. A false
// count changes only the number written, not the name bytes or children that follow.
inline void WriteNode(ByteWriter& out, const NodeRecord& node) {
    out.U32(node.matrixIndex);
    out.I32(node.skinIndex);
    out.U32(node.declaredChildren != 0xFFFFFFFFu
                ? node.declaredChildren
                : static_cast<std::uint32_t>(node.children.size()));
    out.U32(node.declaredNameLength != 0xFFFFFFFFu ? node.declaredNameLength
                                                   : static_cast<std::uint32_t>(node.name.size()));
    out.Append(node.name);
    // Only a skin index of exactly -1 is followed by a matrix; other values, even -2, have none.
    if (node.skinIndex == -1) {
        WriteMatrix(out, Identity());
    }
    for (const NodeRecord& child : node.children) {
        WriteNode(out, child);
    }
}

// The signature takes 16 bytes without a terminating zero and the four counts 16 more, so the
// header is 32 bytes. Each key is ten floats, 40 bytes.
inline std::vector<std::uint8_t> Write(const AnimationFile& file) {
    ByteWriter out;
    out.Append(std::string_view("QUILMAR_3D_ANIME"));
    out.U32(file.frames);
    out.U32(file.bones);
    out.U32(file.skins);
    out.U32(file.reserved);
    for (const platform::D3DXMATRIX& m : file.offsets) {
        WriteMatrix(out, m);
    }
    WriteNode(out, file.root);
    for (const AnimKey& key : file.keys) {
        out.F32(key.rotation.x);
        out.F32(key.rotation.y);
        out.F32(key.rotation.z);
        out.F32(key.rotation.w);
        out.F32(key.scale.x);
        out.F32(key.scale.y);
        out.F32(key.scale.z);
        out.F32(key.translation.x);
        out.F32(key.translation.y);
        out.F32(key.translation.z);
    }
    return out.Bytes();
}

// Two frames of one bone: the root feeds skin matrix 0 through an identity offset; frame 0
// stands at the origin, frame 1 at (10, 0, 0).
inline AnimationFile OneBoneFile() {
    AnimationFile file;
    file.frames = 2;
    file.bones = 1;
    file.skins = 1;
    file.offsets = {Identity()};
    // Replaces the default -1, so no matrix follows the root's name.
    file.root.skinIndex = 0;
    file.root.name = "root";
    file.keys = {Key(), Key(10, 0, 0)};
    return file;
}

}  // namespace model3d_test
