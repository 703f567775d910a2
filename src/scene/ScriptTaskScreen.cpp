// The script task's waits for clicks, frames and fades, and its drawing.
#include <algorithm>

#include "draw2d/RenderList.h"
#include "input/InputState.h"
#include "scene/ScriptTask.h"

namespace {

// Bits of the click mask, tested with &, so pressing both buttons together still satisfies either
// wait.
constexpr std::uint8_t kLeftClick = 1;
constexpr std::uint8_t kRightClick = 2;

bool IsTintLayer(int layer) {
    return layer == 0 || layer == 1;
}

// value + step, kept inside 0..255 (16.16); a clamp stops the fade's step.
std::int32_t FadeStep(std::int32_t value, std::int32_t& step) {
    // Added in 64 bits, so that a large step cannot overflow before the range test.
    const std::int64_t next = std::int64_t{value} + step;
    if (next < 0 || next > ScriptScreen::kOpaque) {
        step = 0;
        return next < 0 ? 0 : ScriptScreen::kOpaque;
    }
    return static_cast<std::int32_t>(next);
}

// Overlay image n is texture slot 13 + n; -2 (never a slot) when that leaves the slots.
int OverlaySlot(int image) {
    const std::int64_t slot = std::int64_t{ScriptTask::kOverlayFirstSlot} + image;
    return slot >= 0 && slot < RenderList::kSlotCount ? static_cast<int>(slot) : -2;
}

}  // namespace

// The result is a divisor, so 0 or less becomes 1. It is written back because the fade states
// count the same word down.
std::int32_t ScriptTask::FadeFrames() {
    work_[1] = std::max(work_[1], 1);
    return work_[1];
}

std::int32_t ScriptTask::FadeTarget() {
    work_[2] = std::clamp(work_[2], 0, ScriptScreen::kOpaque);
    return work_[2];
}

// Alpha 0 to 255 (16711680 in 16.16) over 10 frames gives a step of 1671168. Nine frames reach
// 15040512 and the tenth stores the target itself, which also makes up for the remainder the
// division drops.
void ScriptTask::CmdOverlayFade() {
    const std::int64_t distance = std::int64_t{FadeTarget()} - screen_.overlayAlpha;
    screen_.overlayStep = static_cast<std::int32_t>(distance / FadeFrames());
    state_ = 5;
}

void ScriptTask::CmdTintFade() {
    const int layer = work_[3];
    if (!IsTintLayer(layer)) {
        // No such layer: nothing fades and the script goes on at once.
        CmdRun();
        return;
    }
    const std::int64_t distance = std::int64_t{FadeTarget()} - screen_.tintValue[layer];
    screen_.tintStep[layer] = static_cast<std::int32_t>(distance / FadeFrames());
    state_ = 6;
}

void ScriptTask::StateOverlayFade() {
    const std::int32_t alpha = FadeStep(screen_.overlayAlpha, screen_.overlayStep);
    // The stepped value is used only while frames remain; the last frame sets the end value
    // directly.
    if (--work_[1] > 0) {
        screen_.overlayAlpha = alpha;
        return;
    }
    command_ = 2;
    // End of a cross-fade: the incoming image takes over as the overlay at full alpha, matching
    // the 255 it was drawn with once the old one reached 0.
    if (screen_.nextImage != -1) {
        screen_.overlayImage = screen_.nextImage;
        screen_.overlayAlpha = ScriptScreen::kOpaque;
        screen_.nextImage = -1;
    } else {
        screen_.overlayAlpha = work_[2];
    }
}

void ScriptTask::StateTintFade() {
    const int layer = work_[3];
    // Checked again before indexing, because the layer sits in a work word that script commands
    // can write.
    if (!IsTintLayer(layer)) {
        command_ = 2;
        return;
    }
    const std::int32_t value = FadeStep(screen_.tintValue[layer], screen_.tintStep[layer]);
    if (--work_[1] > 0) {
        screen_.tintValue[layer] = value;
        return;
    }
    screen_.tintValue[layer] = work_[2];
    command_ = 2;
}

// A cancel label of -1 turns right-click cancelling off. Clicks on parts end this wait through
// OnPartNotify instead.
void ScriptTask::StateWaitCancel() {
    if ((GetMouseClicks() & kRightClick) != 0 && cancelLabel_ != -1) {
        vcp_.JumpMain(static_cast<std::uint32_t>(cancelLabel_));
        command_ = 2;
    }
}

void ScriptTask::StateWaitLeftClick() {
    if ((GetMouseClicks() & kLeftClick) != 0) {
        command_ = 2;
    }
}

// A count of 3 goes to 2, 1 and 0, so the run command is set on the third call.
void ScriptTask::StateWaitFrames() {
    if (--work_[0] <= 0) {
        command_ = 2;
    }
}

void ScriptTask::Draw() {
    if (screen_.overlayOn == 1) {
        // The whole part of the 16.16 alpha: 0x7F8000 gives 127.
        const std::uint32_t alpha = static_cast<std::uint32_t>(screen_.overlayAlpha) >> 16 & 0xFF;
        DrawVertexSprite(overlayQuad_, OverlaySlot(screen_.overlayImage), alpha << 24 | 0xFFFFFFu,
                         1.0f, 0, 0);
        if (screen_.nextImage != -1) {
            // The two alphas add up to 255: with the old image at 64, the next is drawn at 191.
            DrawVertexSprite(overlayQuad_, OverlaySlot(screen_.nextImage),
                             (255 - alpha) << 24 | 0xFFFFFFu, 1.0f, 0, 0);
        }
    }
    for (int layer = 0; layer < 2; ++layer) {
        const std::uint8_t* colour = screen_.tintColour[layer];
        DrawDim(layer, colour[0], colour[1], colour[2], screen_.tintValue[layer] >> 16);
    }
}
