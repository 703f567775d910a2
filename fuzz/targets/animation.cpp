// An animation file: loaded, then posed on each of its first frames and between its first and
// last frames (and frames outside it), its bone and skin matrices built after each pose.
#include <algorithm>

#include "ProgramFolder.h"
#include "model3d/Animation.h"

namespace {

constexpr int kMostFrames = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("fuzz.anm", fuzz::Bounded(data, size));
    Animation animation;
    if (animation.Load("fuzz.anm") != 1) {
        FUZZ_CHECK(animation.BoneCount() == 0 && animation.FrameCount() == 0);
        return 0;
    }
    FUZZ_CHECK(animation.Pose().size() == animation.BoneCount());
    FUZZ_CHECK(animation.BoneMatrices().size() == animation.BoneCount());
    FUZZ_CHECK(animation.SkinMatrices().size() == animation.SkinCount());
    const int frames = static_cast<int>(std::min<std::uint32_t>(animation.FrameCount(), 1 << 30));
    for (int f = -1; f <= std::min(frames, kMostFrames); ++f) {
        animation.SetFrame(f);
        animation.BuildBoneMatrices();
    }
    animation.Interpolate(0, frames - 1, 0.5f);
    animation.BuildBoneMatrices();
    animation.Interpolate(frames - 1, 0, 1.0f);
    animation.Interpolate(-1, frames, 0.25f);
    animation.BuildBoneMatrices();
    animation.Release();
    FUZZ_CHECK(animation.BoneCount() == 0);
    return 0;
}
