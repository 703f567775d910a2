/*
 * Loads keyframes and a bone tree from one file and turns a chosen moment of them into skin
 * matrices. Load fills keys, offsets and tree; SetFrame or Interpolate writes the pose;
 * BuildBoneMatrices makes one matrix per bone from it and hands on to UpdateHierarchy, which walks
 * the tree from the root. The skin world and view are shared by all animations and read at the
 * start of that walk, so they must be set before it; a later change shows only after another walk.
 */
#include "model3d/Animation.h"

#include <algorithm>
#include <cstring>

#include "archive/FileData.h"

using platform::D3DXMATRIX;

namespace {

// Sixteen characters, exactly the length that Load views and compares; the terminating zero takes
// no part.
constexpr char kSignature[] = "QUILMAR_3D_ANIME";

D3DXMATRIX& SkinWorld() {
    static D3DXMATRIX matrix;
    return matrix;
}

D3DXMATRIX& SkinView() {
    static D3DXMATRIX matrix;
    return matrix;
}

// Braced lists evaluate left to right, so the ten floats are taken in file order; as ordinary call
// arguments their order would be unspecified. Ten floats of 4 bytes make up kKeyBytes.
AnimKey ReadKey(ByteReader& reader) {
    AnimKey key;
    key.rotation = {reader.F32(), reader.F32(), reader.F32(), reader.F32()};
    key.scale = {reader.F32(), reader.F32(), reader.F32()};
    key.translation = {reader.F32(), reader.F32(), reader.F32()};
    return key;
}

// t is not clamped: from 2 to 6, a t of 0.25 gives 3, and 1.5 runs past the end to 8.
platform::D3DXVECTOR3 Lerp(const platform::D3DXVECTOR3& a, const platform::D3DXVECTOR3& b,
                           float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

void SetSkinWorld(const D3DXMATRIX& matrix) {
    SkinWorld() = matrix;
}

void SetSkinView(const D3DXMATRIX& matrix) {
    SkinView() = matrix;
}

const D3DXMATRIX& GetSkinWorld() {
    return SkinWorld();
}

const D3DXMATRIX& GetSkinView() {
    return SkinView();
}

// With both counts at 0 the frame checks turn SetFrame and Interpolate away, and BuildBoneMatrices
// has no bone to visit, so the emptied arrays are not indexed.
void Animation::Release() {
    keys_.clear();
    pose_.clear();
    extra_.clear();
    flags_.clear();
    offsets_.clear();
    skins_.clear();
    bones_.clear();
    frameCount_ = 0;
    boneCount_ = 0;
    skinCount_ = 0;
    root_.Clear();
}

int Animation::Load(std::string_view fileName) {
    FileData file;
    if (file.Load(fileName) == nullptr) {
        return 0;
    }
    ByteReader reader(file.Bytes());
    const std::span<const std::uint8_t> signature = reader.View(16);
    if (reader.Failed() || std::memcmp(signature.data(), kSignature, 16) != 0) {
        return 0;
    }
    // Read into a fresh animation and take it over only when the whole file is sound.
    Animation loaded;
    loaded.frameCount_ = reader.U32();
    loaded.boneCount_ = reader.U32();
    loaded.skinCount_ = reader.U32();
    loaded.reserved_ = reader.U32();
    // Widened before multiplying: 70000 frames of 70000 bones are 4900000000 keys, more than 32
    // bits hold.
    const std::uint64_t keyCount = std::uint64_t{loaded.frameCount_} * loaded.boneCount_;
    // The offset matrices, 64 bytes each, must fit in the bytes left before anything is reserved,
    // so a false count cannot ask for a huge allocation.
    if (reader.Failed() || !reader.Has(std::uint64_t{loaded.skinCount_} * 64)) {
        return 0;
    }
    loaded.offsets_.reserve(loaded.skinCount_);
    for (std::uint32_t i = 0; i < loaded.skinCount_; ++i) {
        loaded.offsets_.push_back(ReadMatrix(reader));
    }
    std::uint32_t remaining = loaded.boneCount_;
    const BoneTreeLimits limits{loaded.boneCount_, loaded.skinCount_};
    // The tree must use up the bone count exactly: a header of 5 bones over a tree of 4 nodes
    // leaves 1 and is refused. A count of 0 fails too, since the root itself needs a node.
    if (!loaded.root_.Load(reader, &remaining, 0, limits) || remaining != 0 ||
        !reader.Has(keyCount * kKeyBytes)) {
        return 0;
    }
    loaded.keys_.reserve(static_cast<std::size_t>(keyCount));
    for (std::uint64_t i = 0; i < keyCount; ++i) {
        loaded.keys_.push_back(ReadKey(reader));
    }
    // One entry per bone, as the loops over boneCount_ index these arrays unchecked. Flags of 0
    // leave a bone to its pose alone.
    loaded.extra_.resize(loaded.boneCount_);
    loaded.flags_.assign(loaded.boneCount_, 0);
    loaded.pose_.resize(loaded.boneCount_);
    loaded.bones_.resize(loaded.boneCount_);
    loaded.skins_.resize(loaded.skinCount_);

    keys_ = std::move(loaded.keys_);
    pose_ = std::move(loaded.pose_);
    extra_ = std::move(loaded.extra_);
    flags_ = std::move(loaded.flags_);
    offsets_ = std::move(loaded.offsets_);
    skins_ = std::move(loaded.skins_);
    bones_ = std::move(loaded.bones_);
    frameCount_ = loaded.frameCount_;
    boneCount_ = loaded.boneCount_;
    skinCount_ = loaded.skinCount_;
    reserved_ = loaded.reserved_;
    root_ = std::move(loaded.root_);
    return 1;
}

void Animation::SetFrame(int f) {
    if (f < 0 || static_cast<std::uint32_t>(f) >= frameCount_) {
        return;
    }
    // Keys lie frame after frame, one per bone: with 30 bones, frame 2 is keys 60 to 89.
    const std::size_t first = static_cast<std::size_t>(f) * boneCount_;
    std::copy(keys_.begin() + first, keys_.begin() + first + boneCount_, pose_.begin());
}

void Animation::Interpolate(int a, int b, float t) {
    if (a < 0 || b < 0 || static_cast<std::uint32_t>(a) >= frameCount_ ||
        static_cast<std::uint32_t>(b) >= frameCount_) {
        return;
    }
    const AnimKey* keyA = keys_.data() + static_cast<std::size_t>(a) * boneCount_;
    const AnimKey* keyB = keys_.data() + static_cast<std::size_t>(b) * boneCount_;
    for (std::uint32_t i = 0; i < boneCount_; ++i) {
        // Slerp keeps unit rotations at unit length, which blending their components would not.
        platform::D3DXQuaternionSlerp(&pose_[i].rotation, &keyA[i].rotation, &keyB[i].rotation, t);
        pose_[i].scale = Lerp(keyA[i].scale, keyB[i].scale, t);
        pose_[i].translation = Lerp(keyA[i].translation, keyB[i].translation, t);
    }
}

void Animation::BuildBoneMatrices() {
    for (std::uint32_t i = 0; i < boneCount_; ++i) {
        const AnimKey& p = pose_[i];
        const AnimKey& e = extra_[i];
        const std::uint8_t flags = flags_[i];
        D3DXMATRIX s, r, t;
        // The flag bits choose which parts of the extra key join the pose: 1 rotation, 2 scale, 4
        // translation. A value of 5 turns and moves the bone further but leaves its scale alone.
        if (flags & 2) {
            platform::D3DXMatrixScaling(&s, p.scale.x * e.scale.x, p.scale.y * e.scale.y,
                                        p.scale.z * e.scale.z);
        } else {
            platform::D3DXMatrixScaling(&s, p.scale.x, p.scale.y, p.scale.z);
        }
        platform::D3DXMatrixRotationQuaternion(&r, &p.rotation);
        if (flags & 1) {
            D3DXMATRIX extra;
            platform::D3DXMatrixRotationQuaternion(&extra, &e.rotation);
            r = r * extra;
        }
        const platform::D3DXVECTOR3 move =
            (flags & 4) ? p.translation + e.translation : p.translation;
        platform::D3DXMatrixTranslation(&t, move.x, move.y, move.z);
        // Vectors multiply from the left, so the bone is scaled first, then turned, then moved;
        // another order would scale or turn the translation as well.
        bones_[i] = s * r * t;
    }
    UpdateHierarchy();
}

void Animation::UpdateHierarchy() {
    // An empty root has matrix index -1, which UpdateCombined would use to index bones_.
    if (boneCount_ == 0) {
        return;  // no tree is loaded
    }
    const D3DXMATRIX parent = SkinWorld() * SkinView();
    root_.UpdateCombined(skins_.data(), bones_.data(), offsets_.data(), parent);
}
