// Message-script commands for the scene behind the window: the background image with its fade
// and cross-fade, the scene image, the shake and the two tints. Alphas and tint values are
// 16.16; a fade of 0 frames or fewer reaches its end at once.
#include "app/Random.h"
#include "msgwin/MessageWindow.h"
#include "msgwin/NovelCommands.h"
#include "scene/AVGVCPManager.h"
#include "scene/ScriptTables.h"
#include "scene/WindowSettings.h"

namespace {

// 255 in 16.16, that is 255 << 16.
constexpr std::int32_t kOpaque = 0xFF0000;

// Shifting as unsigned keeps negative operands well defined; the upper 16 bits drop out. 128
// becomes 0x800000, and 65536 becomes 0.
std::int32_t Fixed(int value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 16);
}

// (target - value) / frames, the difference wrapping as 32-bit; frames of at least 1.
std::int32_t FadeStep(std::int32_t target, std::int32_t value, int frames) {
    const auto difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(target) -
                                                      static_cast<std::uint32_t>(value));
    // From 0 to 255 in 30 frames gives 16711680 / 30 = 557056 a frame. The division drops its
    // remainder: over 7 frames the steps add up to 6 less than the target, far below one whole
    // unit of 65536.
    return difference / frames;
}

// Scripts give the shake's numbers as unsigned words.
float UnsignedFloat(int value) {
    return static_cast<float>(static_cast<std::uint32_t>(value));
}

// The tint channel of an operand, -1 outside 0 and 1.
int TintChannel(int c) {
    // Callers fetch all their operands before they act on -1, so a bad channel changes nothing and
    // the script still goes on at the right word.
    return c == 0 || c == 1 ? c : -1;
}

// 76 group, index
void SetSceneImagePair(NovelCall& call) {
    // Each operand is fetched in a statement of its own, because C++ does not fix the order in
    // which function arguments are evaluated and the words must be read in script order.
    const int group = call.Operand();
    const int index = call.Operand();
    int a = 0;
    int b = 0;
    // When the pair is not found, both the scene image and window variable 1 keep their old
    // values.
    if (GetPair(group, index, &a, &b) == 1) {
        call.scene.SetSceneImage(a, b);
        SetWindowVariable(1, b);
    }
}

// 77 s
void LoadSceneImage(NovelCall& call) {
    call.scene.LoadScriptResource(SceneImage, 0, call.StringIndex());
}

// 83 slot, s
void LoadBackground(NovelCall& call) {
    const int slot = call.Operand();
    call.scene.LoadScriptResource(BackgroundImage, slot, call.StringIndex());
}

// 84 id
void ShowBackground(NovelCall& call) {
    SceneBlock& scene = call.scene.Scene();
    scene.backgroundId = call.Operand();
    // Clearing the next image and the frame count drops a fade or cross-fade under way. The alpha
    // is not touched, so the image appears with whatever alpha was last reached.
    scene.backgroundNextId = -1;
    scene.backgroundFramesLeft = 0;
}

// 85
void HideBackground(NovelCall& call) {
    call.scene.Scene().backgroundId = -1;
    call.scene.Scene().backgroundNextId = -1;
}

// 86 a
void SetBackgroundAlpha(NovelCall& call) {
    call.scene.Scene().backgroundAlpha = Fixed(call.Operand());
}

// 87 a, f
void FadeBackground(NovelCall& call) {
    SceneBlock& scene = call.scene.Scene();
    scene.backgroundTarget = Fixed(call.Operand());
    const int frames = call.Operand();
    // Besides ending the fade at once, this keeps a frame count of 0 away from the division in
    // FadeStep.
    if (frames <= 0) {
        scene.backgroundAlpha = scene.backgroundTarget;
        scene.backgroundFramesLeft = 0;
        scene.backgroundStep = 0;
        return;
    }
    scene.backgroundFramesLeft = frames;
    scene.backgroundStep = FadeStep(scene.backgroundTarget, scene.backgroundAlpha, frames);
}

// The current image fades towards 0 while next waits in backgroundNextId; a next of -1 fades out
// to no image. With no frames to run, the end state is set directly: next becomes the current
// image at full alpha, or the alpha drops to 0 if there is no next.
void CrossFade(SceneBlock& scene, int next, int frames) {
    scene.backgroundNextId = next;
    scene.backgroundTarget = 0;
    if (frames <= 0) {
        scene.backgroundFramesLeft = 0;
        scene.backgroundStep = 0;
        if (next != -1) {
            scene.backgroundId = next;
            scene.backgroundNextId = -1;
            scene.backgroundAlpha = kOpaque;
        } else {
            scene.backgroundAlpha = 0;
        }
        return;
    }
    scene.backgroundFramesLeft = frames;
    // Starts from the alpha reached so far, so an unfinished fade goes on without a jump. A full
    // 16711680 over 60 frames gives -278528 a frame.
    scene.backgroundStep = -(scene.backgroundAlpha / frames);
}

// 88 id, f
void CrossFadeBackground(NovelCall& call) {
    const int next = call.Operand();
    CrossFade(call.scene.Scene(), next, call.Operand());
}

// 89 x, y
void SetShakeOffset(NovelCall& call) {
    const int x = call.Operand();
    const int y = call.Operand();
    call.scene.SetShakeOffset(UnsignedFloat(x), UnsignedFloat(y));
    // A fixed offset ends a running shake.
    call.scene.Scene().shakeFramesLeft = 0;
}

// 90 n, ax, ay, w
void Shake(NovelCall& call) {
    SceneBlock& scene = call.scene.Scene();
    const int frames = call.Operand();
    const float ax = UnsignedFloat(call.Operand());
    const float ay = UnsignedFloat(call.Operand());
    const int turn = call.Operand();
    scene.shakeFramesLeft = frames;
    scene.shakeAmplitudeX = ax;
    scene.shakeAmplitudeY = ay;
    // A count of at least 1 keeps the division defined. An amplitude of 10 over 20 frames gets a
    // step of -0.5, which brings it to 0 after 20 steps.
    const float count = frames > 0 ? static_cast<float>(frames) : 1.0f;
    scene.shakeAmplitudeStepX = -(ax / count);
    scene.shakeAmplitudeStepY = -(ay / count);
    scene.shakeAngle = RandomRange(360);
    // A draw of 0 or 1 becomes a factor of -1 or 1, so a turn of 30 runs as -30 or 30. The product
    // is taken unsigned so that large operands wrap instead of overflowing.
    scene.shakeAngleStep = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(turn) * static_cast<std::uint32_t>(2 * RandomRange(2) - 1));
}

// 91 s
void LoadOtherBackground(NovelCall& call) {
    call.scene.LoadScriptResource(BackgroundImage, call.window.OtherBackground(),
                                  call.StringIndex());
}

// 92 f
void CrossFadeToOther(NovelCall& call) {
    // The slot is asked for again and not remembered from command 91, so the pair works as long as
    // the window gives the same answer both times.
    const int next = call.window.OtherBackground();
    CrossFade(call.scene.Scene(), next, call.Operand());
}

// 93 c, v
void SetTint(NovelCall& call) {
    const int c = TintChannel(call.Operand());
    const int value = call.Operand();
    if (c >= 0) {
        call.scene.Scene().tintValue[c] = Fixed(value);
        // Ends a fade of this channel, so the value just set is not moved on by it.
        call.scene.Scene().tintFramesLeft[c] = 0;
    }
}

// 94 c, r, g, b
void SetTintColour(NovelCall& call) {
    const int c = TintChannel(call.Operand());
    const int r = call.Operand();
    const int g = call.Operand();
    const int b = call.Operand();
    if (c >= 0) {
        SceneBlock& scene = call.scene.Scene();
        // The cast keeps the low 8 bits: 255 stays 255, while 256 becomes 0.
        scene.tintRed[c] = static_cast<std::uint8_t>(r);
        scene.tintGreen[c] = static_cast<std::uint8_t>(g);
        scene.tintBlue[c] = static_cast<std::uint8_t>(b);
    }
}

// 95 c, v, f
void FadeTint(NovelCall& call) {
    const int c = TintChannel(call.Operand());
    const int value = call.Operand();
    const int frames = call.Operand();
    if (c < 0) {
        return;
    }
    SceneBlock& scene = call.scene.Scene();
    scene.tintTarget[c] = Fixed(value);
    if (frames <= 0) {
        scene.tintValue[c] = scene.tintTarget[c];
        scene.tintFramesLeft[c] = 0;
        scene.tintStep[c] = 0;
        return;
    }
    scene.tintFramesLeft[c] = frames;
    // Target and frame count are stored first; the step starts from the present value, so a new
    // fade can take over from one still running.
    scene.tintStep[c] = FadeStep(scene.tintTarget[c], scene.tintValue[c], frames);
}

}  // namespace

// The numbers are the code words found in the scripts, and each handler reads exactly the operands
// listed above it. Changing either side alone would make existing scripts misread.
void AddNovelBackgroundCommands(NovelCommandTable& table) {
    table.Set(76, &SetSceneImagePair);
    table.Set(77, &LoadSceneImage);
    table.Set(83, &LoadBackground);
    table.Set(84, &ShowBackground);
    table.Set(85, &HideBackground);
    table.Set(86, &SetBackgroundAlpha);
    table.Set(87, &FadeBackground);
    table.Set(88, &CrossFadeBackground);
    table.Set(89, &SetShakeOffset);
    table.Set(90, &Shake);
    table.Set(91, &LoadOtherBackground);
    table.Set(92, &CrossFadeToOther);
    table.Set(93, &SetTint);
    table.Set(94, &SetTintColour);
    table.Set(95, &FadeTint);
}
