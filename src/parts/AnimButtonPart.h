// Type 8: a button drawn by three small programs in the creating script's code, for the
// normal, hovered and pressed looks. A program sets the cut, the alpha and its speed, waits,
// loops and jumps; the pressed program ends the press by giving the result 1.
//
// Program words: opcode, then one operand for the opcodes that take one:
//   0 n cut := n          1 n wait n frames      2 a jump to byte address a
//   3   end of this run   4 n result := n        5 n loop n times from the next word
//   6   back to the loop start while loops remain
//   7 n alpha := n (16.16)                       8 n alpha step := n (16.16 per run)
// Any other opcode is one word that does nothing. A run ends at opcode 3, after
// kMaxRunSteps opcodes (the next run goes on from there), or at the end of the code, where
// the program stops for good.
#pragma once

#include <cstdint>

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class AnimButtonPart : public MenuPart {
public:
    static constexpr int kMaxRunSteps = 4096;
    static constexpr std::int32_t kOpaque = 0xFF0000;

    AnimButtonPart(Task* owner, int id);

    // start 0, start 1, start 2 (byte addresses), notify value
    static std::int64_t ParamWords(PartParams) { return 4; }
    void SetSource(VCPCore* code) override { code_ = code; }
    void LoadParams(std::span<const std::uint32_t> params) override;
    void UpdateNormal() override;
    void UpdateHover() override;
    void CmdPress() override;
    void StatePress() override;

    // Program n from its start: alpha 0xFF (that is, drawn at 0), no wait, loop or step.
    void StartPartAnimation(int n);
    // One run of the current program; 0 unless it gave opcode 4.
    int RunPartAnimation();
    void StepPartAlpha();

    int AnimationState() const { return animationState_; }
    int Cut() const { return cut_; }
    std::int32_t Alpha() const { return alpha_; }
    std::int32_t AlphaStep() const { return alphaStep_; }

protected:
    void DrawVisible() override;

private:
    VCPCore* code_ = nullptr;
    std::uint32_t start_[3] = {};
    int notifyValue_ = 0;
    int animationState_ = -1;
    std::uint32_t pc_ = 0;
    std::uint32_t loopStart_ = 0;
    std::int32_t loopCount_ = 0;
    int cut_ = -1;
    std::int32_t wait_ = 0;
    std::int32_t alpha_ = 0;
    std::int32_t alphaStep_ = 0;
};
