/*
 * Runs one of three word programs per frame and draws the cut and alpha it leaves behind. The
 * update methods pick the program from the button's state and restart it only on a change;
 * RunPartAnimation then goes on from pc_, which lasts between frames together with the wait, loop
 * and alpha fields. A click notifies the owner and asks for command 3, and the pressed program
 * itself decides when the button returns to its normal state. SetSource must have supplied the
 * code, or nothing runs.
 */
#include "parts/AnimButtonPart.h"

#include "vcp/VCPCore.h"

namespace {

enum AnimationOpcode : std::uint32_t {
    kSetCut = 0,
    kWait = 1,
    kJump = 2,
    kYield = 3,
    kResult = 4,
    kLoop = 5,
    kLoopBack = 6,
    kSetAlpha = 7,
    kSetAlphaStep = 8,
};

// Unknown opcodes must answer false here, or the word after them would be swallowed as an operand.
bool TakesOperand(std::uint32_t opcode) {
    return opcode <= kSetAlphaStep && opcode != kYield && opcode != kLoopBack;
}

}  // namespace

AnimButtonPart::AnimButtonPart(Task* owner, int id) : MenuPart(owner, id) {
    UseHandlers(PressHandlers());
    clickable_ = 1;
}

void AnimButtonPart::LoadParams(std::span<const std::uint32_t> params) {
    for (std::size_t i = 0; i < 3; ++i) {
        // The script gives byte addresses and pc_ counts 32-bit words: address 64 becomes word 16.
        start_[i] = static_cast<std::uint32_t>(ParamInt(params, i)) >> 2;
    }
    notifyValue_ = ParamInt(params, 3);
    StartPartAnimation(0);
}

void AnimButtonPart::StartPartAnimation(int n) {
    animationState_ = n;
    pc_ = start_[n];
    alpha_ = 0xFF;
    wait_ = 0;
    loopCount_ = 0;
    alphaStep_ = 0;
}

int AnimButtonPart::RunPartAnimation() {
    // No program has been started yet; LoadParams starts the first.
    if (animationState_ == -1) {
        return 0;
    }
    // A wait of 3 set in one run makes the next two runs step only the alpha; the third brings it
    // to 0 and goes on with the program.
    if (wait_ > 0) {
        --wait_;
        if (wait_ > 0) {
            StepPartAlpha();
            return 0;
        }
    }
    if (code_ == nullptr) {
        return 0;
    }
    const std::uint32_t* words = code_->CodePtr(0);
    const std::uint32_t end = words != nullptr ? code_->CodeWordCount() : 0;
    int result = 0;
    // The step limit keeps a program that jumps in a circle without a yield from hanging the
    // frame. A pc_ at or past the end, also after a jump, leaves the loop at once in this and
    // later runs.
    for (int steps = 0; steps < kMaxRunSteps && pc_ < end; ++steps) {
        const std::uint32_t opcode = words[pc_++];
        if (opcode == kYield) {
            break;
        }
        if (!TakesOperand(opcode)) {
            // There is a single counter and start, so a loop inside another replaces the outer
            // one's.
            if (opcode == kLoopBack && loopCount_ > 0) {
                pc_ = loopStart_;
                --loopCount_;
            }
            continue;
        }
        if (pc_ >= end) {
            break;
        }
        const std::uint32_t operand = words[pc_++];
        const auto value = static_cast<std::int32_t>(operand);
        switch (opcode) {
            case kSetCut:
                cut_ = value;
                break;
            case kWait:
                // This does not end the run: the words up to the next yield are still carried out
                // now, and the wait holds back the following runs.
                wait_ = value;
                break;
            case kJump:
                pc_ = operand >> 2;
                break;
            case kResult:
                result = value;
                break;
            case kLoop:
                // The body has one pass before the first loop back, so 3 stores 2 and gives three
                // passes. An operand of 0 stores -1 and still gives one.
                loopCount_ = static_cast<std::int32_t>(operand - 1u);
                loopStart_ = pc_;
                break;
            case kSetAlpha:
                // Any value is accepted here, since StepPartAlpha clamps it at the end of this
                // same run.
                alpha_ = value;
                break;
            case kSetAlphaStep:
                alphaStep_ = value;
                break;
            default:
                break;
        }
    }
    StepPartAlpha();
    return result;
}

void AnimButtonPart::StepPartAlpha() {
    // Added in 64 bits because both values come from the script and their 32-bit sum could
    // overflow. From 0xFF0000 with a step of -0x100000, alpha falls by 16 levels a run, reaches 15
    // after fifteen and is clamped to 0 by the sixteenth, which also clears the step.
    const std::int64_t next = std::int64_t{alpha_} + alphaStep_;
    if (next < 0) {
        alpha_ = 0;
        alphaStep_ = 0;
    } else if (next > kOpaque) {
        alpha_ = kOpaque;
        alphaStep_ = 0;
    } else {
        alpha_ = static_cast<std::int32_t>(next);
    }
}

void AnimButtonPart::UpdateNormal() {
    if (visible_ != 1) {
        return;
    }
    // Restarting on each frame would hold the program at its first run.
    if (animationState_ != 0) {
        StartPartAnimation(0);
    }
    RunPartAnimation();
}

void AnimButtonPart::UpdateHover() {
    if (visible_ != 1) {
        return;
    }
    if (animationState_ != 1) {
        StartPartAnimation(1);
    }
    if (LeftClicked()) {
        Notify(0, notifyValue_, 0, 0, 0);
        // Command 3 leads to CmdPress, which starts program 2; the run below still belongs to the
        // hover program.
        command_ = 3;
    }
    RunPartAnimation();
}

void AnimButtonPart::CmdPress() {
    state_ = 3;
    StartPartAnimation(2);
}

void AnimButtonPart::StatePress() {
    // Other results are ignored. Back in state 2, the update finds program 2 still current and
    // starts the normal or hover program afresh.
    if (RunPartAnimation() == 1) {
        command_ = 2;
    }
}

void AnimButtonPart::DrawVisible() {
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    DrawSprite(x, y, textureSlot_, cut_, alpha_ >> 16, GetDepth());
}
